// The words the generated calendar is made of: subjects, people, places, categories and notes of
// an ordinary working life, in several languages and scripts.
#pragma once

#include <span>
#include <string>

namespace calgen::vocabulary {

std::span<const std::string> meetingSubjects();   // "Project review", "1:1 with {person}", ...
std::span<const std::string> privateSubjects();   // "Dentist", "Dinner with {person}", ...
std::span<const std::string> allDaySubjects();    // "Conference", "Holiday", "Public holiday", ...
std::span<const std::string> overnightSubjects(); // "Night train to Vienna", "On call", ...
std::span<const std::string> seriesSubjects();    // "Stand-up", "Team meeting", "Yoga", ...
std::span<const std::string> yearlySubjects();    // "{person}'s birthday", "Wedding anniversary", ...
std::span<const std::string> taskSubjects();      // "Send invoice to {person}", ...
std::span<const std::string> people();
std::span<const std::string> locations();
std::span<const std::string> categories();
std::span<const std::string> notes();

// The subject with "{person}" replaced by the person.
std::string fill(const std::string& pattern, const std::string& person);

} // namespace calgen::vocabulary
