// The appointment editor driven as a person would: fields typed over, OK in the navigation bar,
// Escape and Cancel, a bad date refused, the repeat pattern chosen; read back through the store.
#include <gtest/gtest.h>

#include <vector>

#include "crt/utf.h"
#include "editor_fixture.h"
#include "editors/appointment_editor.h"
#include "editors/date_fields.h"
#include "host/automation.h"

using namespace editortest;
using editors::AppointmentEditor;
namespace automation = host::automation;

namespace {

class AppointmentEditorTest : public EditorTest {
protected:
    // The saved appointment as the store gives it now.
    IAppointment* reread(IAppointment* item) {
        // Looks the item up by its id, so the result reflects what was saved and not what the
        // caller's object holds. The caller must release it, and gets null if the lookup failed.
        LONG oid = 0;
        item->get_Oid(&oid);
        IUnknown* found = nullptr;
        onFreshThread([&] { EXPECT_EQ(app->GetItemFromOid(oid, &found), S_OK); });
        return static_cast<IAppointment*>(found);
    }
    // The subject the store holds for the item now.
    std::u16string storedSubject(IAppointment* item) {
        IAppointment* saved = reread(item);
        // The marker text makes a failed lookup fail the comparison in the test, with no null item
        // being used.
        if (saved == nullptr)
            return u"(not in the store)";
        std::u16string text = subject(saved);
        saved->Release();
        return text;
    }
    // Whether the stored item's series has an occurrence at `due` and none at `notDue`, as
    // another program on the device would find them.
    void expectOccurrences(IAppointment* item, poom::LocalSeconds due, poom::LocalSeconds notDue) {
        IAppointment* saved = reread(item);
        ASSERT_NE(saved, nullptr);
        // The pattern is taken from the item read again, so it is the saved series that gets
        // asked.
        IRecurrencePattern* pattern = nullptr;
        ASSERT_EQ(saved->GetRecurrencePattern(&pattern), S_OK);
        onFreshThread([&] {
            IAppointment* occurrence = nullptr;
            EXPECT_EQ(pattern->GetOccurrence(poom::dateFromSeconds(due), &occurrence), S_OK);
            // Released and set back to null, as the same variable receives the result of the
            // second lookup.
            if (occurrence) {
                occurrence->Release();
                occurrence = nullptr;
            }
            // Asking for a time outside the series must fail, which shows that the pattern is no
            // wider than chosen.
            EXPECT_NE(pattern->GetOccurrence(poom::dateFromSeconds(notDue), &occurrence), S_OK);
        });
        pattern->Release();
        saved->Release();
    }
    static std::u16string subject(IAppointment* item) {
        BSTR text = nullptr;
        item->get_Subject(&text);
        return take(text);
    }
    static poom::LocalSeconds startOf(IAppointment* item) {
        DATE d = 0;
        item->get_Start(&d);
        // A date that cannot be converted becomes -1, which matches none of the times the tests
        // expect.
        return poom::secondsFromDate(d).value_or(-1);
    }
    static poom::LocalSeconds endOf(IAppointment* item) {
        DATE d = 0;
        item->get_End(&d);
        return poom::secondsFromDate(d).value_or(-1);
    }
};

TEST_F(AppointmentEditorTest, ShowsTheItemAndOkSavesTheChangedSubjectAndTimes) {
    IAppointment* item = newAppointment(app, u"Dentist", at(2026, 12, 22, 10, 0), at(2026, 12, 22, 11, 0));
    display(item);
    // The fields show the item in the locale's own forms.
    EXPECT_EQ(textOf(AppointmentEditor::kSubject), "Dentist");
    // Expected texts come from the editor's own formatting functions, so the test holds in
    // whatever locale it runs.
    EXPECT_EQ(crt::fromUtf8(textOf(AppointmentEditor::kStartDate)), editors::dateText(at(2026, 12, 22)));
    EXPECT_EQ(crt::fromUtf8(textOf(AppointmentEditor::kStartTime)),
              editors::timeText(at(2026, 12, 22, 10, 0)));

    replaceText(AppointmentEditor::kSubject, u"Dentist, moved");
    // Start and end are typed separately, date and time each in a field of its own, and are put
    // together again when OK is tapped. The expected start of 14:30 on the 23rd needs both start
    // fields.
    replaceText(AppointmentEditor::kStartDate, editors::dateText(at(2026, 12, 23)));
    replaceText(AppointmentEditor::kStartTime, editors::timeText(at(2026, 12, 23, 14, 30)));
    replaceText(AppointmentEditor::kEndDate, editors::dateText(at(2026, 12, 23)));
    replaceText(AppointmentEditor::kEndTime, editors::timeText(at(2026, 12, 23, 15, 15)));
    replaceText(AppointmentEditor::kLocation, u"Main Street");
    setChecked(AppointmentEditor::kPrivate, true);
    tapOk();
    EXPECT_EQ(closed(), S_OK);

    // Read back after the dialog has closed, as the checks below concern the stored item and not
    // the one being edited.
    IAppointment* saved = reread(item);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(subject(saved), u"Dentist, moved");
    EXPECT_EQ(startOf(saved), at(2026, 12, 23, 14, 30));
    EXPECT_EQ(endOf(saved), at(2026, 12, 23, 15, 15));
    BSTR location = nullptr;
    saved->get_Location(&location);
    EXPECT_EQ(take(location), u"Main Street");
    // Starts at -1, which is no sensitivity value, so the check cannot pass unless the getter
    // wrote to it.
    LONG sensitivity = -1;
    saved->get_Sensitivity(&sensitivity);
    EXPECT_EQ(sensitivity, olPrivate);
    saved->Release();
    item->Release();
}

TEST_F(AppointmentEditorTest, SavesAfterAnotherProgramChangedTheStoreWhileItWasOpen) {
    IAppointment* item = newAppointment(app, u"Lunch", at(2026, 12, 22, 12, 0), at(2026, 12, 22, 13, 0));
    // The id is fetched here so that the program's own thread can look the item up for itself.
    LONG oid = 0;
    item->get_Oid(&oid);
    // As a program does: find the item, then show it, on the program's thread.
    start([&] {
        IUnknown* found = nullptr;
        ASSERT_EQ(app->GetItemFromOid(oid, &found), S_OK);
        static_cast<IAppointment*>(found)->Display();
        found->Release();
    });
    // The store changes while Lunch is open in the editor. The new appointment is a different
    // item, so saving Lunch must neither fail nor ask anything.
    onFreshThread([&] {
        newAppointment(app, u"Elsewhere", at(2026, 12, 23, 8, 0), at(2026, 12, 23, 9, 0))->Release();
    });
    replaceText(AppointmentEditor::kSubject, u"Lunch with Sam");
    tapOk();
    EXPECT_EQ(messageBoxText(), "");
    // The failure is already recorded by now. Closing the box and the editor keeps closed() from
    // waiting for a dialog that nobody would answer.
    if (!messageBoxText().empty()) {
        automation::key("Return");
        automation::key("Escape");
    }
    closed();
    EXPECT_EQ(storedSubject(item), u"Lunch with Sam");
    item->Release();
}

TEST_F(AppointmentEditorTest, EscapeAndCancelKeepTheItemAsItWas) {
    IAppointment* item = newAppointment(app, u"Standup", at(2026, 12, 22, 9, 0), at(2026, 12, 22, 9, 15));
    // Both ways out run on the same item, so the second round also starts from what the first left
    // in the store.
    for (bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        display(item);
        replaceText(AppointmentEditor::kSubject, u"Changed");
        replaceText(AppointmentEditor::kStartTime, editors::timeText(at(2026, 12, 22, 16, 0)));
        // The tap goes to y = 307, which is 13 pixels above the bottom of a screen 320 high.
        if (byEscape) {
            automation::key("Escape");
        } else {
            // The menu bar's only button, at the bottom left of the screen.
            automation::tap(20, 320 - 13);
        }
        // Leaving without saving is no error to the caller: the result is S_OK, just as after OK.
        EXPECT_EQ(closed(), S_OK);
        IAppointment* saved = reread(item);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(subject(saved), u"Standup");
        EXPECT_EQ(startOf(saved), at(2026, 12, 22, 9, 0));
        saved->Release();
    }
    item->Release();
}

TEST_F(AppointmentEditorTest, ABadDateOrTimeNamesTheFieldAndKeepsTheDialogOpen) {
    struct Case {
        int field;
        std::u16string text;
        const char* named;
    };
    // The first three texts cannot be read as a date or time. The last is a proper date, 20
    // December, but lies before the start on the 22nd, so it is refused by comparing both ends and
    // the message names no field.
    const std::vector<Case> cases = {
        {AppointmentEditor::kStartDate, u"31/31/31x", "start date"},
        {AppointmentEditor::kEndDate, u"tomorrow", "end date"},
        {AppointmentEditor::kStartTime, u"25:99", "start time"},
        {AppointmentEditor::kEndDate, editors::dateText(at(2026, 12, 20)), "ends before it starts"},
    };
    IAppointment* item = newAppointment(app, u"Review", at(2026, 12, 22, 13, 0), at(2026, 12, 22, 14, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        display(item);
        // A valid change goes in beside the faulty one. If the editor saved fields before checking
        // them all, this subject would turn up in the store.
        replaceText(AppointmentEditor::kSubject, u"Not saved");
        replaceText(c.field, c.text);
        tapOk();
        EXPECT_NE(messageBoxText().find(c.named), std::string::npos) << messageBoxText();
        automation::key("Return"); // the message box's OK
        // Still open, the faulty field focused.
        EXPECT_NE(automation::dump().find("id=" + std::to_string(c.field) + " "), std::string::npos);
        // The return key must have closed the message box, or the escape key below would go to the
        // box and not to the editor.
        EXPECT_EQ(messageBoxText(), "");
        automation::key("Escape");
        EXPECT_EQ(closed(), S_OK);
        EXPECT_EQ(storedSubject(item), u"Review");
    }
    item->Release();
}

TEST_F(AppointmentEditorTest, WeeklyGivesTheWeeklyOccurrencesAndOnceEndsTheSeries) {
    // Tuesday 22 December 2026.
    IAppointment* item = newAppointment(app, u"Choir", at(2026, 12, 22, 19, 0), at(2026, 12, 22, 21, 0));
    display(item);
    EXPECT_EQ(stateOf(AppointmentEditor::kOccurs), "selection \"Once\"");
    // Counted in steps down from Once: daily is 1 and weekly 2.
    choose(AppointmentEditor::kOccurs, 2);
    // The wording of the choice depends on the start date, so it is built with the same function
    // for 22 December.
    EXPECT_EQ(crt::fromUtf8(stateOf(AppointmentEditor::kOccurs)),
              u"selection \"" + editors::repeatText(editors::Repeat::Weekly, at(2026, 12, 22)) + u"\"");
    tapOk();
    EXPECT_EQ(closed(), S_OK);

    IRecurrencePattern* pattern = nullptr;
    IAppointment* saved = reread(item);
    ASSERT_NE(saved, nullptr);
    VARIANT_BOOL recurring = VARIANT_FALSE;
    saved->get_IsRecurring(&recurring);
    EXPECT_EQ(recurring, VARIANT_TRUE);
    ASSERT_EQ(saved->GetRecurrencePattern(&pattern), S_OK);
    onFreshThread([&] {
        // Weeks 0, 1 and 5 are 22 December, 29 December and 26 January: the first occurrence, the
        // next one, and one in the following year.
        for (int week : {0, 1, 5}) {
            IAppointment* occurrence = nullptr;
            EXPECT_EQ(pattern->GetOccurrence(
                          poom::dateFromSeconds(at(2026, 12, 22, 19, 0) + week * 7 * poom::secondsPerDay),
                          &occurrence),
                      S_OK)
                << "week " << week;
            if (occurrence) {
                occurrence->Release();
            }
        }
        IAppointment* none = nullptr;
        // Wednesday at the same hour. A pattern that repeated daily would pass the weekly checks
        // above but fail here.
        EXPECT_NE(pattern->GetOccurrence(poom::dateFromSeconds(at(2026, 12, 23, 19, 0)), &none), S_OK);
    });
    pattern->Release();
    saved->Release();

    // Back to once: the series ends and no second week is left.
    display(item);
    // Two steps back up from weekly lead to Once.
    choose(AppointmentEditor::kOccurs, -2);
    EXPECT_EQ(stateOf(AppointmentEditor::kOccurs), "selection \"Once\"");
    tapOk();
    EXPECT_EQ(closed(), S_OK);
    saved = reread(item);
    ASSERT_NE(saved, nullptr);
    // The variable still holds VARIANT_TRUE from the first half, so the check below also shows
    // that the getter wrote to it.
    saved->get_IsRecurring(&recurring);
    EXPECT_EQ(recurring, VARIANT_FALSE);
    saved->Release();
    item->Release();
}

TEST_F(AppointmentEditorTest, EachRepeatChoiceGivesItsOccurrences) {
    // Each notDue separates a choice from a likely mix-up. Daily is asked an hour late on the
    // right day; monthly is asked for 5 January, a Tuesday that a weekly series would hit; yearly
    // is asked for 22 January, which a monthly one would.
    struct Case {
        int steps; // down from Once
        const char* name;
        poom::LocalSeconds due;    // an occurrence this choice gives
        poom::LocalSeconds notDue; // one it does not
    };
    // From Tuesday 22 December 2026 at 7:00.
    const std::vector<Case> cases = {
        {1, "daily", at(2026, 12, 23, 7, 0), at(2026, 12, 23, 8, 0)},
        {3, "monthly", at(2027, 1, 22, 7, 0), at(2027, 1, 5, 7, 0)},
        {4, "yearly", at(2027, 12, 22, 7, 0), at(2027, 1, 22, 7, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item for each choice, so no pattern carries over from the round before.
        IAppointment* item = newAppointment(app, u"Run", at(2026, 12, 22, 7, 0), at(2026, 12, 22, 7, 30));
        display(item);
        choose(AppointmentEditor::kOccurs, c.steps);
        tapOk();
        EXPECT_EQ(closed(), S_OK);
        expectOccurrences(item, c.due, c.notDue);
        item->Release();
    }
}

TEST_F(AppointmentEditorTest, TheRepeatFollowsTheStartDateAsItIsTyped) {
    IAppointment* item = newAppointment(app, u"Choir", at(2026, 12, 22, 19, 0), at(2026, 12, 22, 21, 0));
    display(item);
    // Wednesday the 23rd instead of Tuesday the 22nd.
    replaceText(AppointmentEditor::kStartDate, editors::dateText(at(2026, 12, 23)));
    // The end has to move too: left on the 22nd it would lie before the new start, and OK would be
    // refused.
    replaceText(AppointmentEditor::kEndDate, editors::dateText(at(2026, 12, 23)));
    // Chosen while the new date is typed but not yet saved, so the weekday must come from the
    // field and not from the item.
    choose(AppointmentEditor::kOccurs, 2);
    EXPECT_EQ(crt::fromUtf8(stateOf(AppointmentEditor::kOccurs)),
              u"selection \"" + editors::repeatText(editors::Repeat::Weekly, at(2026, 12, 23)) + u"\"");
    tapOk();
    EXPECT_EQ(closed(), S_OK);
    // 30 December is the Wednesday one week on. 29 December is the Tuesday a pattern still tied to
    // the old date would give.
    expectOccurrences(item, at(2026, 12, 30, 19, 0), at(2026, 12, 29, 19, 0));
    item->Release();
}

TEST_F(AppointmentEditorTest, ANewAppointmentStartsAtTheNextHour) {
    IUnknown* created = nullptr;
    // The item is new and has not been saved, so the editor itself has to supply the times it
    // shows.
    ASSERT_EQ(app->CreateItem(olAppointmentItem, &created), S_OK);
    auto* item = static_cast<IAppointment*>(created);
    display(item);
    // The clock is frozen at 9:00 on the 22nd.
    EXPECT_EQ(crt::fromUtf8(textOf(AppointmentEditor::kStartDate)), editors::dateText(at(2026, 12, 22)));
    // At exactly 9:00 the editor proposes 10:00: a clock standing on the full hour still moves on
    // to the next one.
    EXPECT_EQ(crt::fromUtf8(textOf(AppointmentEditor::kStartTime)),
              editors::timeText(at(2026, 12, 22, 10, 0)));
    replaceText(AppointmentEditor::kSubject, u"Call the bank");
    tapOk();
    EXPECT_EQ(closed(), S_OK);
    LONG oid = 0;
    item->get_Oid(&oid);
    // A nonzero id shows that OK put the item into the store. The test stops here otherwise, as
    // reread() looks it up by this id.
    ASSERT_NE(oid, 0);
    IAppointment* saved = reread(item);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(subject(saved), u"Call the bank");
    EXPECT_EQ(startOf(saved), at(2026, 12, 22, 10, 0));
    // The end was not typed, so the saved hour from 10:00 to 11:00 is the editor's own default.
    EXPECT_EQ(endOf(saved), at(2026, 12, 22, 11, 0));
    saved->Release();
    item->Release();
}

TEST_F(AppointmentEditorTest, AnOccurrenceIsSavedAsAChangeOfThatDayAlone) {
    IAppointment* series = newAppointment(app, u"Yoga", at(2026, 12, 22, 18, 0), at(2026, 12, 22, 19, 0));
    IRecurrencePattern* pattern = nullptr;
    // The item does not repeat yet; asking for its pattern is what makes one to fill in. The
    // series reaches the store with the Save() below.
    ASSERT_EQ(series->GetRecurrencePattern(&pattern), S_OK);
    pattern->put_RecurrenceType(olRecursWeekly);
    ASSERT_EQ(series->Save(), S_OK);
    const poom::LocalSeconds week = 7 * poom::secondsPerDay;
    IAppointment* second = nullptr;
    // This is the occurrence on 29 December, and it is shown in the editor in place of the series
    // itself.
    ASSERT_EQ(pattern->GetOccurrence(poom::dateFromSeconds(at(2026, 12, 22, 18, 0) + week), &second), S_OK);
    display(second);
    replaceText(AppointmentEditor::kSubject, u"Yoga, longer");
    // The time alone is enough, because the end date field already shows the 29th.
    replaceText(AppointmentEditor::kEndTime, editors::timeText(at(2026, 12, 29, 19, 30)));
    tapOk();
    EXPECT_EQ(closed(), S_OK);
    second->Release();
    pattern->Release();

    // The series is read again and asked for a fresh pattern, so the changed day must come from
    // the store and not from the objects used for editing.
    IAppointment* saved = reread(series);
    ASSERT_NE(saved, nullptr);
    IRecurrencePattern* again = nullptr;
    ASSERT_EQ(saved->GetRecurrencePattern(&again), S_OK);
    onFreshThread([&] {
        // The neighbours on both sides of the changed day are checked too; a change written to the
        // series would show up in weeks 0 and 2.
        for (int n : {0, 1, 2}) {
            IAppointment* occurrence = nullptr;
            ASSERT_EQ(
                again->GetOccurrence(poom::dateFromSeconds(at(2026, 12, 22, 18, 0) + n * week), &occurrence),
                S_OK)
                << "week " << n;
            EXPECT_EQ(subject(occurrence), n == 1 ? u"Yoga, longer" : u"Yoga") << "week " << n;
            // From 18:00 to 19:30 is 90 minutes on the changed day; the others keep their 60.
            EXPECT_EQ(endOf(occurrence) - startOf(occurrence), n == 1 ? 90 * 60 : 60 * 60) << "week " << n;
            occurrence->Release();
        }
    });
    again->Release();
    saved->Release();
    series->Release();
}

TEST_F(AppointmentEditorTest, AllDayTakesWholeDaysAndTheReminderItsMinutes) {
    IAppointment* item = newAppointment(app, u"Trip", at(2026, 12, 24, 8, 0), at(2026, 12, 24, 9, 0));
    display(item);
    setChecked(AppointmentEditor::kAllDay, true);
    // The date typed is the last day that belongs to the event, not the day after it.
    replaceText(AppointmentEditor::kEndDate, editors::dateText(at(2026, 12, 26)));
    // Switched off and then on, so the reminder is really turned on by the test whatever state the
    // editor started with.
    setChecked(AppointmentEditor::kReminder, false);
    setChecked(AppointmentEditor::kReminder, true);
    replaceText(AppointmentEditor::kReminderMinutes, u"45");
    tapOk();
    EXPECT_EQ(closed(), S_OK);
    IAppointment* saved = reread(item);
    ASSERT_NE(saved, nullptr);
    VARIANT_BOOL allDay = VARIANT_FALSE, reminder = VARIANT_FALSE;
    saved->get_AllDayEvent(&allDay);
    saved->get_ReminderSet(&reminder);
    LONG minutes = 0;
    saved->get_ReminderMinutesBeforeStart(&minutes);
    // With whole days the times of 8:00 and 9:00 no longer count: the event covers the 24th, 25th
    // and 26th, three full days from midnight to midnight.
    EXPECT_EQ(allDay, VARIANT_TRUE);
    // The last day shown is the 26th: the event runs to the midnight after it.
    EXPECT_EQ(startOf(saved), at(2026, 12, 24));
    EXPECT_EQ(endOf(saved), at(2026, 12, 27));
    EXPECT_EQ(reminder, VARIANT_TRUE);
    EXPECT_EQ(minutes, 45);
    saved->Release();
    item->Release();
}

} // namespace
