/*
 * Supplies the words of the calendar as fixed lists, handed out as read-only spans, and puts names
 * into them. Some entries are patterns with a {person} marker, which fill replaces with a name
 * before the text is used. Entries are stored unescaped, and escaping and folding are left to
 * ContentWriter. Order and length of a list matter: RandomSource::pick chooses by index, from a
 * random number reduced by the length, so adding or moving an entry can change what a seed
 * produces. A list must not become empty, since pick would then divide by zero.
 */
#include "vocabulary.h"

#include <array>

namespace calgen::vocabulary {

namespace {

// Each list mixes the languages and scripts people keep their calendars in: English, German and
// French with accents, Cyrillic, Greek, Arabic and Hebrew (right to left), Chinese, Japanese,
// Korean, Devanagari, Thai, and emoji. A few texts are longer than a content line, so that they
// are folded inside multi-byte characters' runs.
const std::array meetingList = std::to_array<std::string>({
    "Project review",
    "1:1 with {person}",
    "Budget planning",
    "Customer call",
    "Design workshop",
    "Sprint planning",
    "Interview candidate",
    "Quarterly results",
    "Call {person}",
    "Architecture review",
    "Lunch with {person}",
    "Release retrospective",
    "Coffee with {person}",
    "Product demo",
    "Contract review",
    "Besprechung mit {person}",
    "Jour fixe Vertrieb",
    "Abstimmung Förderanträge",
    "Réunion d'équipe",
    "Déjeuner avec {person}",
    "Revue trimestrielle des résultats",
    "Совещание отдела",
    "Встреча с {person}",
    "Συνάντηση έργου",
    "اجتماع الفريق",
    "مراجعة الميزانية مع {person}",
    "ישיבת צוות",
    "פגישה עם {person}",
    "项目评审会议",
    "与{person}通话",
    "定例会議",
    "{person}さんと打ち合わせ",
    "팀 회의",
    "टीम बैठक",
    "ประชุมทีมประจำสัปดาห์",
    "☕ Coffee with {person}",
    "🚀 Launch review",
    "Kick-off: Ausschreibung Rechenzentrum, Phase 2 (mit Einkauf und Rechtsabteilung)",
});

// Mixes plain texts with patterns, so a caller has to pass an entry through fill or the marker
// would appear literally in the calendar.
const std::array privateList = std::to_array<std::string>({
    "Dentist",
    "Dinner with {person}",
    "Gym",
    "Haircut",
    "Car service",
    "Doctor",
    "Pick up {person}",
    "Zahnarzt",
    "Elternabend",
    "Friseur",
    "Médecin",
    "Dîner chez {person}",
    "Врач",
    "Γιατρός",
    "طبيب الأسنان",
    "רופא שיניים",
    "看牙医",
    "歯医者",
    "치과",
    "योग कक्षा",
    "ตัดผม",
    "🎬 Cinema with {person}",
    "🏊 Swimming",
});

// No entry here has a marker, so fill returns each unchanged. The last one starts with an emoji
// made of two code points, a picture and a variation selector.
const std::array allDayList = std::to_array<std::string>({
    "Conference",
    "Holiday",
    "Public holiday",
    "Business trip",
    "Day off",
    "Messe München",
    "Brückentag",
    "Congés",
    "Командировка",
    "Αργία",
    "عطلة رسمية",
    "חופשה",
    "春节",
    "夏休み",
    "추석",
    "दिवाली",
    "สงกรานต์",
    "🏖️ Vacation",
});

// These have no marker either; an entry that gains one depends on its caller using fill.
const std::array overnightList = std::to_array<std::string>({
    "Night train to Vienna",
    "On call",
    "Flight to Zürich",
    "Server migration",
    "Nachtzug nach Wien",
    "Vol de nuit pour Montréal",
    "Ночной поезд в Санкт-Петербург",
    "夜行バス",
    "✈️ Red-eye to Boston",
});

// The marker may stand anywhere in a text, but once at most, because fill replaces a single one.
const std::array seriesList = std::to_array<std::string>({
    "Stand-up",
    "Team meeting",
    "Yoga",
    "Status report",
    "1:1 with {person}",
    "Running club",
    "Office hours",
    "Family call",
    "Teamrunde",
    "Chorprobe",
    "Point hebdomadaire",
    "Cours de français",
    "Планёрка",
    "Μάθημα ελληνικών",
    "درس اللغة العربية",
    "שיעור עברית",
    "周会",
    "朝会",
    "주간 회의",
    "साप्ताहिक समीक्षा",
    "ประชุมประจำเดือน",
    "🏃 Running club",
    "📞 Call with {person}",
});

// Yearly all-day series: birthdays and anniversaries.
const std::array yearlyList = std::to_array<std::string>({
    "{person}'s birthday",
    "Geburtstag {person}",
    "Anniversaire de {person}",
    "День рождения {person}",
    "Γενέθλια {person}",
    "عيد ميلاد {person}",
    "יום הולדת ל{person}",
    "{person}生日",
    "{person}さんの誕生日",
    "{person} 생일",
    "{person} का जन्मदिन",
    "วันเกิด{person}",
    "🎂 {person}",
    "Wedding anniversary",
    "Hochzeitstag",
});

// Here the marker also occurs in mid-sentence, as in "Call {person} back", so a name has to read
// well with text on both sides.
const std::array taskList = std::to_array<std::string>({
    "Send invoice to {person}",
    "Renew passport",
    "Book flights",
    "Write report",
    "Call {person} back",
    "Prepare slides",
    "Submit expenses",
    "Review pull requests",
    "File tax return",
    "Steuererklärung abgeben",
    "Reisepass verlängern",
    "Répondre à {person}",
    "Оплатить счёт за электричество",
    "Ανανέωση διαβατηρίου",
    "إرسال التقرير إلى {person}",
    "לשלם חשבון חשמל",
    "预订机票",
    "報告書を提出する",
    "보고서 작성",
    "बिजली का बिल भरना",
    "จองตั๋วเครื่องบิน",
    "🎁 Present for {person}",
});

// Names are inserted exactly as they stand, without inflection or added spaces. One contains a
// space, so a name is not always a single word.
const std::array peopleList = std::to_array<std::string>({
    "Anna",  "Ben",     "Chloé", "David", "Elif",  "François", "Grace",    "Hiro",    "Ingrid",
    "Jörg",  "Kofi",    "Lena",  "Marta", "Nikos", "Tomás",    "Zoë",      "Дмитрий", "Ольга",
    "Σοφία", "Γιώργος", "محمد",  "ليلى",  "נועה",  "אורי",     "李娜",     "王伟",    "さくら",
    "健太",  "지민",    "서연",  "प्रिया", "राहुल",  "สมชาย",    "Ngọc Anh",
});

// Many addresses contain commas, which ContentWriter::text escapes; written with raw they would go
// out unescaped. Length on the line counts in octets: the Beijing address has 12 characters but 32
// octets, as each Chinese character takes three in UTF-8.
const std::array locationList = std::to_array<std::string>({
    "Room 4.12",
    "Room 2.01",
    "Canteen",
    "Home",
    "Kantine",
    "Büro",
    "Bureau 12",
    "Офис",
    "Γραφείο",
    "المكتب",
    "משרד",
    "会议室A",
    "本社",
    "회의실",
    "कार्यालय",
    "ออฟฟิศ",
    "Head office",
    "Café Central",
    "Video call",
    "Airport, Gate 7",
    "Müllerstraße 3, München",
    "Besprechungsraum Düsseldorf",
    "Salle de réunion « Étoile », 2ᵉ étage",
    "Москва, Тверская ул., 7",
    "Αθήνα, Πλατεία Συντάγματος",
    "دبي، برج خليفة",
    "תל אביב, רחוב דיזנגוף 50",
    "北京市朝阳区建国路88号",
    "東京都渋谷区道玄坂1-2-3",
    "서울특별시 강남구 테헤란로 152",
    "नई दिल्ली, कनॉट प्लेस",
    "กรุงเทพมหานคร, สีลม",
    "📍 Home",
});

// Each entry is one value of a comma-separated list. textList escapes the values singly, so a
// comma inside an entry would stay part of it and not split it.
const std::array categoryList = std::to_array<std::string>({
    "Business",
    "Personal",
    "Holiday",
    "Family",
    "Travel",
    "Meetings",
    "Health",
    "Finance",
    "Arbeit",
    "Famille",
    "Работа",
    "仕事",
    "가족",
    "🎉",
});

// Covers what escaping and folding have to handle: commas, semicolons, a real newline and texts
// beyond 75 octets. The Japanese note about the meeting room has 31 characters but 93 octets, so
// it is folded. The last note holds a marker and a thumb with a skin tone, two code points that a
// fold may separate without breaking a UTF-8 sequence.
const std::array noteList = std::to_array<std::string>({
    "Bring the printed agenda.",
    "Dial-in: 0800 123 456, code 7781",
    "Ask about the budget; follow up by mail.",
    "Parking is behind the building.\nUse the side entrance.",
    "Bring laptop",
    "Agenda to follow",
    "Unterlagen mitbringen",
    "Code: 4711",
    "Apporter le contrat",
    "Взять ноутбук",
    "Φέρτε το λάπτοπ",
    "إحضار الحاسوب",
    "להביא מחשב",
    "带上笔记本电脑",
    "資料持参",
    "노트북 지참",
    "लैपटॉप लाएँ",
    "นำแล็ปท็อปมา",
    "🍕 Lunch provided",
    "Bitte die Unterlagen für die Prüfung der Förderanträge mitbringen; Rückfragen an Frau Müller.",
    "Ordre du jour : bilan du trimestre, prévisions, questions diverses. Prévoir un vidéoprojecteur.",
    "Повестка дня: итоги квартала, бюджет на следующий год, разное. Не забыть ноутбук и зарядку.",
    "Παρακαλώ φέρτε τα έγγραφα για τη συνάντηση· η αίθουσα είναι στον δεύτερο όροφο.",
    "يرجى إحضار التقرير المالي للربع الثالث، والاجتماع في قاعة المؤتمرات بالطابق الثاني.",
    "נא להביא את המצגת המעודכנת; החניה מאחורי הבניין, הכניסה מהצד.",
    "请带上第三季度的财务报告。会议室在二楼，停车场在大楼后面。",
    "資料は前日までに共有してください。会議室は三階の大会議室です。",
    "회의 자료는 하루 전까지 공유해 주세요. 회의실은 3층 대회의실입니다.",
    "कृपया तीसरी तिमाही की वित्तीय रिपोर्ट साथ लाएँ; बैठक दूसरी मंज़िल पर होगी।",
    "กรุณานำรายงานทางการเงินไตรมาสที่สามมาด้วย ห้องประชุมอยู่ชั้นสอง",
    "🎉🎂🎈 Don't forget the cake! 🍰🥂 Gift list: 📚, 🎧, ☕ — ask {person} 👍🏽",
});

} // namespace

// The spans here and below view lists that live as long as the program, so keeping one is fine.
// The strings are built during static initialization, so another file's static initializer must
// not rely on them being ready.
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
std::span<const std::string> yearlySubjects() {
    return yearlyList;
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

// Replaces the first marker and leaves a second one standing. "Call {person} back" with "Anna"
// gives "Call Anna back"; a pattern without a marker comes back unchanged and the name is ignored.
std::string fill(const std::string& pattern, const std::string& person) {
    const std::string marker = "{person}";
    // The position counts bytes, not characters: in "与{person}通话" it is 3. The search cannot hit
    // the middle of a character, because the marker is ASCII and the bytes of multi-byte UTF-8
    // characters are all above that range.
    const std::size_t at = pattern.find(marker);
    if (at == std::string::npos)
        return pattern;
    // Works on a copy, as the pattern may be a list entry that has to keep its marker for the next
    // name.
    std::string result = pattern;
    result.replace(at, marker.size(), person);
    return result;
}

} // namespace calgen::vocabulary
