// Named dates: the date words (now, today, eom, friday, june, 15th, later, easter ...) that
// the evaluator, modification and the date parser turn into points in time, and the movable
// holidays behind some of them. Every result is computed from now() as local time.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

class Variant;

/// Value source for date words: when the name is one, fills the value with a date Variant of
/// the computed epoch seconds, sets its source to the name as typed and returns true; else
/// returns false and leaves the value alone. Throws for an ordinal past 31 or whose suffix
/// does not fit its number.
bool namedDates(const std::string& name, Variant& value);

/// The length of the longest text namedDates can accept; a longer word is never a date name.
std::size_t namedDatesLongestWord();

/// Overwrites month, day and time of day with midnight of Easter Sunday of t's year;
/// daylight saving is left to the library (tm_isdst -1).
void easter(struct tm* t);

/// Overwrites month, day and time of day with midnight of Midsummer Day (the Saturday from 20
/// to 26 June) of t's year; daylight saving is left to the library.
void midsommar(struct tm* t);

/// Overwrites month, day and time of day with midnight of Midsummer Eve (the Friday from 19
/// to 25 June) of t's year; daylight saving is left to the library.
void midsommarafton(struct tm* t);
