// A registry attached to a fresh database for each test, with small helpers for values.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "registry/registry_store.h"
#include "support/temp_dir.h"
#include "winreg.h"

// Gives each test its own registry file in a temporary directory, attached before the test body
// and detached after it. The directory is a member, so it outlives TearDown and the store is
// detached before the directory object goes.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(registry::attach(dir.path() / "registry.db"), std::nullopt); }
    void TearDown() override { registry::detach(); }

    HKEY create(HKEY parent, const char16_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS)
            << "create";
        return key;
    }
    static LONG setDword(HKEY key, const char16_t* name, DWORD value) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    static LONG setString(HKEY key, const char16_t* name, std::u16string text) {
        // The size is in bytes and counts the terminator: "abc" is stored as (3 + 1) * 2 = 8
        // bytes.
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }

    support::TempDir dir;
};
