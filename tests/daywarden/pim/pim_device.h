// A fresh device for each test: its own registry and object store in a temporary directory.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "objstore/store.h"
#include "registry/registry_store.h"
#include "support/temp_dir.h"

class PimDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(registry::attach(dir.path() / "registry.db"), std::nullopt);
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(dir.path() / "store.db", error)) << error;
    }
    void TearDown() override {
        objstore::Store::detach();
        registry::detach();
    }

    support::TempDir dir;
};
