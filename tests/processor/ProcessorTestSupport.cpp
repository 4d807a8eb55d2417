#include "ProcessorTestSupport.h"

#include <sstream>

std::vector<std::string> captureLines (const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    std::istringstream stream (testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline (stream, line);)
        lines.push_back (line);
    return lines;
}
