// A Pocket Outlook store in a temporary directory, logged on, with helpers that build the
// restriction texts the way a program does (the system default locale's short date and time).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "objstore/store.h"
#include "pimstore.h"
#include "poom/local_time.h"
#include "poom/server.h"
#include "support/temp_dir.h"
#include "windows.h"

namespace poomtest {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    IAppointment* newAppointment(const char16_t* subject, poom::LocalSeconds start, poom::LocalSeconds end,
                                 bool allDay = false);
    // The program's day restriction: [Start] <= "D 23:59" AND [End] >= "D 00:00".
    static std::u16string dayRestriction(poom::LocalSeconds day);
    // The subjects and starts that Find / FindNext give, in order.
    std::vector<std::pair<std::u16string, poom::LocalSeconds>>
    findAll(IPOutlookItemCollection* items, const std::u16string& restriction, HRESULT* first = nullptr);
    IPOutlookItemCollection* calendar(bool includeRecurrences);

    static poom::LocalSeconds at(int y, int mo, int d, int h = 0, int mi = 0) {
        return *poom::secondsFromCivil({y, mo, d, h, mi, 0});
    }

    support::TempDir dir;
    IPOutlookApp* app = nullptr;
};

std::u16string subjectOf(IUnknown* item);

} // namespace poomtest
