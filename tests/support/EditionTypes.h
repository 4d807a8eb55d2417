#pragma once

#include "CaseName.h"
#include "editions/ambisonic/AmbisonicEdition.h"
#include "editions/stereo2d/Stereo2dEdition.h"
#include "editions/mono2d/Mono2dEdition.h"
#include "editions/mono3d/Mono3dEdition.h"
#include "engine/Stereo3dEdition.h"

#include <gtest/gtest.h>

#include <string>

/** A list of editions that a test can run over. */
template <class... Editions>
struct EditionList
{
    template <template <class...> class Consumer>
    using As = Consumer<Editions...>;
};

/** Every edition; each edition's processor library is in ORVO_EDITION_PROCESSORS. */
using AllEditions = EditionList<Stereo3dEdition, AmbisonicEdition, Stereo2dEdition, Mono3dEdition, Mono2dEdition>;

using EditionTypes = AllEditions::As<::testing::Types>;

struct EditionName
{
    template <class Edition>
    static std::string GetName (int)
    {
        return caseNames::identifier (Edition::processorName);
    }
};
