/*
 * Holds the word lists as constant arrays private to this file and hands them out as spans, so
 * callers read the strings in place without copying. Some subjects contain the marker {person}; a
 * caller picks such a pattern and a name separately and joins them with fill. Entries are stored
 * unescaped, as a reader would see them, and ContentWriter::escape can add the backslashes on
 * output.
 */
#include "vocabulary.h"

#include <array>

namespace calgen::vocabulary {

namespace {

// to_array takes the size from the entries, so a line can be added without adjusting a count. Code
// that chooses by index, as RandomSource::pick does, will then give other words for the same seed,
// and so will reordering. pick also needs at least one entry.
const std::array meetingList = std::to_array<std::string>({
    "Project review",   "1:1 with {person}",  "Budget planning",      "Customer call",
    "Design workshop",  "Sprint planning",    "Interview candidate",  "Quarterly results",
    "Call {person}",    "Sales pitch",        "Vendor meeting",       "Architecture review",
    "Training session", "Board meeting",      "Lunch with {person}",  "Release retrospective",
    "Hiring committee", "Support escalation", "Coffee with {person}", "Product demo",
    "Offsite planning", "Contract review",    "Onboarding {person}",  "Marketing sync",
    "Security audit",   "Roadmap discussion", "Client visit",         "Performance review",
});

const std::array privateList = std::to_array<std::string>({
    "Dentist",
    "Dinner with {person}",
    "Gym",
    "Haircut",
    "Parents' evening",
    "Car service",
    "Piano lesson",
    "Cinema with {person}",
    "Doctor",
    "Football practice",
    "Pick up {person}",
    "Birthday party",
    "Vet appointment",
    "Book club",
    "Concert",
    "Swimming",
});

// The marker may stand at the very start: "{person}'s birthday" becomes "Anna's birthday".
const std::array allDayList = std::to_array<std::string>({
    "Conference",
    "Holiday",
    "{person}'s birthday",
    "Public holiday",
    "Trade fair",
    "Day off",
    "Business trip",
    "Moving day",
    "School closed",
    "Anniversary",
});

// No entry here has a marker, so fill would return each one unchanged.
const std::array overnightList = std::to_array<std::string>({
    "Night train to Vienna",
    "On call",
    "Flight to Zürich",
    "Server migration",
    "Night shift",
    "Overnight hike",
    "Red-eye to Boston",
    "Data centre maintenance",
});

const std::array seriesList = std::to_array<std::string>({
    "Stand-up",
    "Team meeting",
    "Yoga",
    "Status report",
    "Language course",
    "Choir",
    "1:1 with {person}",
    "Running club",
    "Backup check",
    "Steering committee",
    "Payroll run",
    "Office hours",
    "Guitar lesson",
    "Family call",
    "Newsletter",
});

const std::array taskList = std::to_array<std::string>({
    "Send invoice to {person}",
    "Renew passport",
    "Book flights",
    "Write report",
    "Pay electricity bill",
    "Call {person} back",
    "Update CV",
    "Prepare slides",
    "Order printer toner",
    "Submit expenses",
    "Reply to {person}",
    "Fix the bike",
    "Buy a present for {person}",
    "Review pull requests",
    "Plan the offsite",
    "File tax return",
    "Clean the garage",
    "Cancel gym membership",
    "Translate the brochure",
    "Back up laptop",
});

// Accented letters such as the é in Chloé take more than one byte in UTF-8, which gives the
// folding in ContentWriter sequences it must keep together.
const std::array peopleList = std::to_array<std::string>({
    "Anna",   "Ben",  "Chloé", "David", "Elif",  "François", "Grace", "Hiro",
    "Ingrid", "Jörg", "Kofi",  "Lena",  "Marta", "Nikos",    "Olga",  "Pablo",
    "Quinn",  "Rosa", "Sven",  "Tomás", "Uma",   "Viktor",   "Wei",   "Zoë",
});

// "Airport, Gate 7" has a comma, which escape writes as "Airport\, Gate 7".
const std::array locationList = std::to_array<std::string>({
    "Room 4.12",
    "Head office",
    "Café Central",
    "Conference room B",
    "Video call",
    "Main Street 12",
    "Airport, Gate 7",
    "Client's office",
    "Town hall",
    "Library",
    "Sports centre",
    "Müllerstraße 3",
    "Room 2.01",
    "Canteen",
    "Home",
});

// These names are free of commas, so in a joined list every comma is a separator.
const std::array categoryList = std::to_array<std::string>({
    "Business",
    "Personal",
    "Holiday",
    "Family",
    "Travel",
    "Meetings",
    "Health",
    "Errands",
    "Projects",
    "Finance",
});

// Commas, semicolons and one real line break exercise the escaping; the break comes out of escape
// as a backslash and an n.
const std::array noteList = std::to_array<std::string>({
    "Bring the printed agenda.",
    "Dial-in: 0800 123 456, code 7781",
    "Ask about the budget; follow up by mail.",
    "Parking is behind the building.\nUse the side entrance.",
    "Prepare figures for Q3, Q4 and the outlook",
    "Remember: passport and charger",
});

} // namespace

// The span points into an array that lasts until the program ends. The strings are set up at
// program start, so static initializers in other files should not depend on them.
std::span<const std::string> meetingSubjects() {
    return meetingList;
}
std::span<const std::string> privateSubjects() {
    return privateList;
}
std::span<const std::string> allDaySubjects() {
    return allDayList;
}
std::span<const std::string> overnightSubjects() {
    return overnightList;
}
std::span<const std::string> seriesSubjects() {
    return seriesList;
}
std::span<const std::string> taskSubjects() {
    return taskList;
}
std::span<const std::string> people() {
    return peopleList;
}
std::span<const std::string> locations() {
    return locationList;
}
std::span<const std::string> categories() {
    return categoryList;
}
std::span<const std::string> notes() {
    return noteList;
}

// Replaces the first marker only and leaves the pattern itself untouched. With "Call {person}
// back" and "Anna", the 8 characters from position 5 give way to the name: "Call Anna back". A
// pattern without a marker comes back as it is, so callers need not check first.
std::string fill(const std::string& pattern, const std::string& person) {
    const std::string marker = "{person}";
    const std::size_t at = pattern.find(marker);
    if (at == std::string::npos)
        return pattern;
    std::string result = pattern;
    result.replace(at, marker.size(), person);
    return result;
}

} // namespace calgen::vocabulary
