#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace orvo
{
/** Builds the text from its pieces with the stream's default number format. */
template <typename... Pieces>
std::string joinPieces (const Pieces&... pieces)
{
    std::ostringstream text;
    (text << ... << pieces);
    return text.str();
}

/** Writes one diagnostic line to standard output in a single call, so that lines written by
    several threads never interleave within a line, and flushes it. */
template <typename... Pieces>
void logLine (const Pieces&... pieces)
{
    std::cout << joinPieces (pieces..., '\n') << std::flush;
}

/** Writes text that carries its own line end, without flushing. */
inline void logText (const std::string& text)
{
    std::cout << text;
}
} // namespace orvo
