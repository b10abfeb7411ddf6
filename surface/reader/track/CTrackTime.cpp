/*
 * Turns a dateTime text into seconds since 1970 in UTC, walking it once from left to right with
 * one position that the small readers of digits, separators and zone move on. The walk is a
 * template over the text's type, so UTF-16 and raw bytes share it and the public overloads just
 * trim. Fields are checked as they are read, and the first that breaks the form makes the result
 * NaN.
 */
#include "CTrackTime.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();

// The code of a character of either kind of text.
char16_t unit(QStringView text, qsizetype at)
{
    return text[at].unicode();
}

char16_t unit(QByteArrayView text, qsizetype at)
{
    // Through quint8, as a signed char from 0x80 up would turn into a code above 0xFF.
    return char16_t(quint8(text[at]));
}

// Reads exactly count digits at at; -1 when one of them is no digit.
template <typename View>
int digits(View text, qsizetype& at, int count)
{
    // Tested up front, so the loop cannot read past the end.
    if (text.size() - at < count)
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        const char16_t c = unit(text, at);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Moves on only when the character matches, so an optional part can be tried and left, as '.' and
// 'Z' are.
template <typename View>
bool expect(View text, qsizetype& at, char16_t c)
{
    if (at >= text.size() || unit(text, at) != c)
        return false;
    ++at;
    return true;
}

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be from 1 to 12, which parseTrimmed() checks before it calls this.
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// The zone after the seconds: "Z", "+hh:mm", "-hh:mm" or nothing (UTC);
// gives its offset from UTC in seconds, or false.
template <typename View>
bool zone(View text, qsizetype& at, int& offset)
{
    offset = 0;
    if (at == text.size())
        return true;
    if (expect(text, at, u'Z'))
        return at == text.size();
    // Within the text, since an ended one has returned above.
    const char16_t sign = unit(text, at);
    if (sign != u'+' && sign != u'-')
        return false;
    ++at;
    const int hours = digits(text, at, 2);
    if (hours < 0 || hours > 14 || !expect(text, at, u':'))
        return false;
    const int minutes = digits(text, at, 2);
    if (minutes < 0 || minutes > 59 || at != text.size())
        return false;
    // "+02:00" gives 7200, which parseTrimmed() subtracts: 12:00 there is 10:00 UTC.
    offset = (sign == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

template <typename View>
double parseTrimmed(View text)
{
    qsizetype at = 0;
    const int year = digits(text, at, 4);
    if (year < 0 || !expect(text, at, u'-'))
        return kNoTime;
    const int month = digits(text, at, 2);
    if (month < 1 || month > 12 || !expect(text, at, u'-'))
        return kNoTime;
    const int day = digits(text, at, 2);
    if (day < 1 || day > daysInMonth(year, month) || !expect(text, at, u'T'))
        return kNoTime;
    const int hour = digits(text, at, 2);
    if (hour < 0 || hour > 23 || !expect(text, at, u':'))
        return kNoTime;
    const int minute = digits(text, at, 2);
    if (minute < 0 || minute > 59 || !expect(text, at, u':'))
        return kNoTime;
    // 60 is the leap second a receiver may report.
    const int second = digits(text, at, 2);
    // Second 60 counts on into the next minute: 23:59:60 gives the same value as 00:00:00 of the
    // next day.
    if (second < 0 || second > 60)
        return kNoTime;
    double fraction = 0.0;
    if (expect(text, at, u'.')) {
        double scale = 0.1;
        const qsizetype first = at;
        // For ".25" this adds 2 * 0.1 and 5 * 0.01. A dot without digits is refused below.
        for (; at < text.size() && unit(text, at) >= u'0' && unit(text, at) <= u'9'; ++at, scale /= 10.0)
            fraction += (unit(text, at) - u'0') * scale;
        if (at == first)
            return kNoTime;
    }
    int offset = 0;
    if (!zone(text, at, offset))
        return kNoTime;
    return CTrackTime::daySeconds(year, month, day) + hour * 3600.0 + minute * 60.0 + second - offset + fraction;
}

} // namespace

// Days from the civil date after Howard Hinnant's algorithm, exact for any
// year of the calendar.
double CTrackTime::daySeconds(int year, int month, int day)
{
    // Years run from March here, which puts the leap day last, where it shifts no other day.
    const int y = year - (month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are moved down first: y = -1 gives era -1
    // and yearOfEra 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Months count from March as 0. For 1 June that is 3: (153 * 3 + 2) / 5 = 92, the days of
    // March, April and May.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For the latter, 4 * 146097 + 135080 - 719468 is 0.
    return (double(era) * 146097 + dayOfEra - 719468) * 86400.0;
}

double CTrackTime::parse(QStringView text)
{
    return parseTrimmed(text.trimmed());
}

double CTrackTime::parse(QByteArrayView text)
{
    return parseTrimmed(text.trimmed());
}
