/*
 * Checks which locale LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT stand for. The answer comes
 * from the User and System values under System\Locale in the attached registry, then from the
 * host's environment, then from English. Each test gets a fresh registry in a temporary directory
 * with the host's locale variables cleared, writes values and reads a day name or format back to
 * see which locale is in force. One test has a child process do the writing, to cover changes this
 * process did not make itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "locale/registry_change_watch.h"
#include "locale_calls.h"
#include "registry/registry_store.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "winreg.h"
#include <thread>

using namespace locale_test;

namespace {

// ASSERT returns from this function only, so a caller carries on after a failure here; the child
// role therefore asks HasFailure before it reports success.
void writeLocale(const char16_t* name, const std::u16string& id) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The size is in bytes and covers the terminating zero: "de_DE" is (5 + 1) * 2 = 12.
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(id.c_str()),
                             static_cast<DWORD>((id.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A second process of the same device: it attaches the registry named in the environment and
// sets the user locale to de_DE.
support::ChildRole writer("locale-writer", [] {
    const char* path = std::getenv("DW_LOCALE_TEST_REGISTRY");
    // attach returns an empty optional on success, so a value here means the registry could not be
    // opened.
    if (path == nullptr || registry::attach(path))
        return 2;
    writeLocale(u"User", u"de_DE");
    return ::testing::Test::HasFailure() ? 1 : 0;
});

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // The old value is copied, since setenv may invalidate the pointer getenv gave. The name is
    // kept as a bare pointer and must outlive the object, which string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DefaultLocale : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(registry::attach(dir_.path() / "registry.db"), std::nullopt); }
    void TearDown() override { registry::detach(); }
    std::filesystem::path registryPath() const { return dir_.path() / "registry.db"; }

    // Declared first and so destroyed last; TearDown has detached the registry by the time the
    // directory goes.
    support::TempDir dir_;
    // These three are unset before SetUp runs, or the settings of the machine running the tests
    // could decide the fallback.
    ScopedEnv lcAll_{"LC_ALL", nullptr};
    ScopedEnv lcTime_{"LC_TIME", nullptr};
    ScopedEnv lang_{"LANG", nullptr};
};

TEST_F(DefaultLocale, FollowsTheRegistryAtOnce) {
    writeLocale(u"User", u"en_US");
    writeLocale(u"System", u"de_DE");
    // Days count from Monday as 0, so 6 is Sunday for en_US and 0 is Monday for de_DE.
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK), "6");
    EXPECT_EQ(info(LOCALE_SYSTEM_DEFAULT, LOCALE_IFIRSTDAYOFWEEK), "0");
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x0407u);

    // Nothing waits between this write and the read below: a change made by this process must show
    // in the very next call.
    writeLocale(u"User", u"en_GB");
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE), "dd/MM/yyyy");
    SYSTEMTIME d = makeTime(2024, 1, 5);
    writeLocale(u"System", u"en_US");
    EXPECT_EQ(date(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &d, nullptr), "1/5/2024");
}

TEST_F(DefaultLocale, NoticesAChangeMadeByAnotherProcess) {
    writeLocale(u"User", u"en_US");
    // Reads the value once before the child writes, so the last check proves that an answer
    // already given is replaced.
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), "Monday");
    auto child =
        support::ChildProcess::role("locale-writer", {{"DW_LOCALE_TEST_REGISTRY", registryPath().string()}});
    support::RunResult result = child.wait();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Other processes' writes are looked for at most once per interval.
    std::this_thread::sleep_for(dw::locale::RegistryChangeWatch::othersInterval);
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), "Montag");
}

TEST_F(DefaultLocale, FallsBackToTheHostThenToEnglish) {
    // No key at all: the host's variables decide, the first one set winning.
    {
        // Each variable set in this block outranks the one before it, so the answer changes every
        // time. The destructors unset them again at the closing brace.
        ScopedEnv lang("LANG", "en_GB.UTF-8");
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_ITIME), "1");
        ScopedEnv lcTime("LC_TIME", "de_DE.UTF-8");
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7), "Sonntag");
        ScopedEnv lcAll("LC_ALL", "C");
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7), "Sunday");
    }
    // With neither a registry value nor a host variable left, the format is the English 12-hour
    // one.
    EXPECT_EQ(info(LOCALE_SYSTEM_DEFAULT, LOCALE_STIMEFORMAT), "h:mm:ss tt");
    // A value that names no locale ICU knows is passed over like a missing one.
    ScopedEnv lang("LANG", "de_DE");
    writeLocale(u"User", u"xx_QQ");
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), "Montag");
    writeLocale(u"User", u"en_US");
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), "Monday");
}

TEST_F(DefaultLocale, FollowsAnotherDeviceAttached) {
    writeLocale(u"User", u"de_DE");
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), "Montag");
    support::TempDir other;
    // Attached while the fixture's registry is still in use; the answer must then come from the
    // new one, not from the German value read above.
    ASSERT_EQ(registry::attach(other.path() / "registry.db"), std::nullopt);
    writeLocale(u"User", u"en_US");
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), "Monday");
}

} // namespace
