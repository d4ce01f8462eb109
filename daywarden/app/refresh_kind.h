// What a view is asked to load again. Only the agenda view tells the kinds apart; the week and month
// views reload everything for every kind. 2 is never sent.
#pragma once

enum RefreshKind : int {
    RefreshAll = 0,
    RefreshAppointments = 1,
    RefreshTasks = 3,
    ResortTasks = 4,
};
