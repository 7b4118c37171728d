#pragma once

#include "MeshLoader.h"

#include <gtest/gtest.h>

// A loader between loads: both counts 0 and every array released.
inline void ExpectIdle(const MeshLoader& loader)
{
    EXPECT_EQ(loader.GetNumVertices(), 0);
    EXPECT_EQ(loader.GetNumTriangles(), 0);
    EXPECT_EQ(loader.GetVertices(), nullptr);
    EXPECT_EQ(loader.GetNormals(), nullptr);
    EXPECT_EQ(loader.GetTexCoords(), nullptr);
    EXPECT_EQ(loader.GetTangents(), nullptr);
    EXPECT_EQ(loader.GetIndices(), nullptr);
}
