// The agenda's two image lists, built from the program's icons: the nine entry images shared by
// its three lists and the month's day list, and the task pane's two check boxes.
#pragma once

#include <commctrl.h>
#include <windows.h>

#include "res/resource.h"

// Indexes of the entry images, in list order (the icons IDI_APPOINTMENT to IDI_PRIVATE).
enum EntryImage : int {
    AppointmentImage = 0,
    TaskImage = 1,
    ReminderImage = 2,
    NoteImage = 3,
    HighPriorityImage = 4,
    LowPriorityImage = 5,
    RecurringImage = 6,
    ExceptionImage = 7,
    PrivateImage = 8,
};

inline constexpr int FirstEntryIcon = IDI_APPOINTMENT;
inline constexpr int EntryIconCount = IDI_PRIVATE - IDI_APPOINTMENT + 1;

// An image list destroyed with its owner.
class OwnedImageList {
public:
    OwnedImageList() = default;
    explicit OwnedImageList(HIMAGELIST list) : list_(list) {}
    ~OwnedImageList() { reset(); }
    OwnedImageList(const OwnedImageList&) = delete;
    OwnedImageList& operator=(const OwnedImageList&) = delete;
    OwnedImageList(OwnedImageList&& other) noexcept : list_(other.list_) { other.list_ = nullptr; }
    OwnedImageList& operator=(OwnedImageList&& other) noexcept {
        reset();
        list_ = other.list_;
        other.list_ = nullptr;
        return *this;
    }
    HIMAGELIST get() const { return list_; }
    // Hands the list to a new owner (a list view without LVS_SHAREIMAGELISTS destroys it).
    HIMAGELIST release() {
        HIMAGELIST list = list_;
        list_ = nullptr;
        return list;
    }
    void reset() {
        if (list_ != nullptr)
            ImageList_Destroy(list_);
        list_ = nullptr;
    }

private:
    HIMAGELIST list_ = nullptr;
};

// Icons that fail to load leave their slot empty.
OwnedImageList makeEntryImages();
OwnedImageList makeCheckBoxImages();
