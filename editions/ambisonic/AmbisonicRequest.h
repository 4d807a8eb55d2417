#pragma once

#include "engine/IrParameters.h"

/** In this edition the request's width field carries the diffusion time instead: how far, in
    seconds, the images' random delays are spread. */
inline float diffusionOf (const IrParameters& request) noexcept { return request.stereoWidth; }
inline void setDiffusion (IrParameters& request, float seconds) noexcept { request.stereoWidth = seconds; }

/** The change test's comparison of this edition, without the microphone model (there is none)
    and the head orientation (which turns the rendered sound field instead). */
bool sameAmbisonicRequest (const IrParameters& a, const IrParameters& b) noexcept;
