#pragma once

#include "CaseName.h"
#include "engine/Stereo3dEdition.h"

#include <gtest/gtest.h>

#include <string>

/** Every edition, for the in-process tests that run over all of them; each edition's
    processor library is in ORVO_EDITION_PROCESSORS. */
using EditionTypes = ::testing::Types<Stereo3dEdition>;

struct EditionName
{
    template <class Edition>
    static std::string GetName (int)
    {
        return caseNames::identifier (Edition::processorName);
    }
};
