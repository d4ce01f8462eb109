// The task editor: a new task saved with its due date and priority, dates left empty for none,
// a bad due date refused.
#include <gtest/gtest.h>

#include "crt/utf.h"
#include "editor_fixture.h"
#include "editors/date_fields.h"
#include "editors/task_editor.h"
#include "host/automation.h"
#include "poom/category_list.h"
#include "poom/item_store.h"

using namespace editortest;
using editors::TaskEditor;
namespace automation = host::automation;

namespace {

class TaskEditorTest : public EditorTest {
protected:
    // The task is not saved here; in the first test it reaches the store only through the editor's
    // OK.
    ITask* newTask() {
        IUnknown* item = nullptr;
        EXPECT_EQ(app->CreateItem(olTaskItem, &item), S_OK);
        return static_cast<ITask*>(item);
    }
    // Takes the id from the test's own object but loads the task on a fresh thread, so the values
    // checked come from the store. The result is null when the lookup fails, so callers assert on
    // it, and they release it separately from the original.
    ITask* reread(ITask* task) {
        LONG oid = 0;
        task->get_Oid(&oid);
        EXPECT_NE(oid, 0) << "the task was never saved";
        IUnknown* found = nullptr;
        onFreshThread([&] { EXPECT_EQ(app->GetItemFromOid(oid, &found), S_OK); });
        return static_cast<ITask*>(found);
    }
};

TEST_F(TaskEditorTest, ANewTaskIsSavedWithItsDueDatePriorityAndCategory) {
    ASSERT_NE(poom::categories::database(), 0u);
    // Seeds two categories, so the drop-down has known rows for the step count used below.
    ASSERT_TRUE(poom::items::write([](auto& connection, auto& changes) {
        return poom::categories::addFromText(connection, u"Errands, Work", changes);
    }));
    ITask* task = newTask();
    display(task);
    // A new task has no dates: the fields are empty.
    EXPECT_EQ(textOf(TaskEditor::kStartDate), "");
    EXPECT_EQ(textOf(TaskEditor::kDueDate), "");
    replaceText(TaskEditor::kSubject, u"File the tax return");
    replaceText(TaskEditor::kDueDate, editors::dateText(at(2027, 1, 15)));
    choose(TaskEditor::kPriority, 1); // Normal to High
    // One typed, one chosen from the list: Add..., Errands, Work.
    replaceText(TaskEditor::kCategories, u"Home");
    // Two steps down from Add... pass Errands and stop at Work. The choice is appended to the
    // typed "Home" and does not replace it.
    choose(TaskEditor::kCategoryList, 2);
    EXPECT_EQ(textOf(TaskEditor::kCategories), "Home, Work");
    tapOk();
    // The editor must have returned before the task is reread, and S_OK shows that it was
    // accepted.
    EXPECT_EQ(closed(), S_OK);

    ITask* saved = reread(task);
    ASSERT_NE(saved, nullptr);
    BSTR subject = nullptr, categories = nullptr;
    saved->get_Subject(&subject);
    saved->get_Categories(&categories);
    EXPECT_EQ(take(subject), u"File the tax return");
    EXPECT_EQ(take(categories), u"Home, Work");
    DATE due = 0, start = 0;
    saved->get_DueDate(&due);
    saved->get_StartDate(&start);
    EXPECT_EQ(poom::secondsFromDate(due), at(2027, 1, 15));
    EXPECT_EQ(start, poom::noDate);
    // Starts at a value that is no importance level, so a getter that stores nothing fails the
    // check.
    LONG importance = -1;
    saved->get_Importance(&importance);
    EXPECT_EQ(importance, olImportanceHigh);
    saved->Release();
    task->Release();
    // The typed name joined the categories database.
    std::vector<std::u16string> names;
    onFreshThread([&] { ASSERT_TRUE(poom::categories::list(names)); });
    // The comparison includes the order: Home, though added last, is expected between the two
    // seeded names.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Errands", u"Home", u"Work"}));
}

TEST_F(TaskEditorTest, EmptyingADateClearsItAndABadOneIsRefused) {
    ITask* task = newTask();
    task->put_StartDate(poom::dateFromSeconds(at(2026, 12, 20)));
    task->put_DueDate(poom::dateFromSeconds(at(2026, 12, 28)));
    // Saved with both dates first, so the empty dates found at the end can only come from the
    // editor clearing them.
    ASSERT_EQ(task->Save(), S_OK);

    display(task);
    replaceText(TaskEditor::kDueDate, u"12/40/2026x");
    tapOk();
    // The message must name the field at fault, and it is read before Return dismisses the box.
    EXPECT_NE(messageBoxText().find("due date"), std::string::npos) << messageBoxText();
    automation::key("Return");
    // The editor is still open after the refusal, so the same field can be corrected. Empty text
    // is accepted as no date, unlike the malformed text before it.
    replaceText(TaskEditor::kDueDate, u"");
    replaceText(TaskEditor::kStartDate, u"");
    tapOk();
    EXPECT_EQ(closed(), S_OK);

    ITask* saved = reread(task);
    ASSERT_NE(saved, nullptr);
    DATE due = 0, start = 0;
    saved->get_DueDate(&due);
    saved->get_StartDate(&start);
    // Both dates are compared with noDate, the store's mark for a date that is not set.
    EXPECT_EQ(due, poom::noDate);
    EXPECT_EQ(start, poom::noDate);
    saved->Release();
    task->Release();
}

} // namespace
