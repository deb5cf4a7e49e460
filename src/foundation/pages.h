// Giving memory pages back to the system and having it back them ahead of use: large texts and
// tables are written and dropped in one go, where a page fault at a time or memory held after
// use would show in the run's time and size.
#pragma once

#include <cstddef>
#include <string>

/// Lets the system drop the pages lying wholly within [from, to) now: touched again, a page of
/// the heap reads as zeros and a page of a mapped file as the file.
void releasePages(const char* from, const char* to);

/// Empties the text and frees its memory, giving the pages of a large one back at once: memory
/// freed into a thread's heap would otherwise still count towards the run's.
void releaseText(std::string& text);

/// Has the system back the pages lying wholly within [from, to), fresh memory about to be
/// written, now, shared out over the thread pool: tens of megabytes are then taken at once
/// rather than a fault at a time on the thread that writes them. Only a hint.
void prefaultPages(const void* from, const void* to);

/// prefaultPages for the text's room from its end up to `size` bytes.
void prefaultText(std::string& text, std::size_t size);
