#pragma once
#include "engine/core/ObjectRegistry.h"

#include <gtest/gtest.h>

namespace WeftTest
{

// A fresh object registry for every test; torn down (and its factories queued again) afterwards.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { m_registry = new Weft::ObjectRegistry(); }
    void TearDown() override { Weft::ObjectRegistry::destroyInstance(); }

    Weft::ObjectRegistry& registry() { return *m_registry; }

private:
    Weft::ObjectRegistry* m_registry = nullptr;
};

} // namespace WeftTest
