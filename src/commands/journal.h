// The change journal that the information view shows: the transactions of undo.data, walked
// once and indexed by the uuids their current lines carry, so that showing many tasks does not
// walk the whole history again for each one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The transactions of the lines of undo.data. Holds a reference to the lines, which must
/// outlive it unchanged.
class Journal {
 public:
  /// One transaction: positions of its time line and its current line, and of its previous
  /// line when it has one.
  struct Transaction {
    std::size_t time{0};
    std::size_t current{0};
    std::size_t previous{0};
    bool hasPrevious{false};
  };

  /// The walk of the constructor, fed a line at a time, counting the transactions without
  /// holding the lines: for a history that nothing else reads.
  class Counter {
   public:
    /// The next line of undo.data, oldest first.
    void add(std::string_view line);
    /// The transactions the constructor's walk finds in the lines added so far. (The
    /// constructor then keeps none of a history of three lines or fewer; a count keeps them.)
    std::size_t count() const { return _count; }

   private:
    std::size_t _count{0};
    std::size_t _at{0};
    std::size_t _length{0};
  };

  /// The lines a transaction takes, closing line included, given its second line: four when
  /// that is an "old" line, else three.
  static std::size_t transactionLength(std::string_view second);

  /// Walks the lines oldest first: a time line, an optional "old" line, the current line and
  /// the closing line. Three lines or fewer give no transaction; a transaction cut short at the
  /// end is left out, and so is everything after it.
  explicit Journal(const std::vector<std::string>& lines);
  /// The lines must outlive the journal.
  explicit Journal(std::vector<std::string>&&) = delete;

  /// Fills `out` (cleared first) with the positions in `transactions()`, oldest first, of the
  /// transactions whose current line's uuid field (as loading reads the line) begins with the
  /// uuid.
  void find(const std::string& uuid, std::vector<std::size_t>& out) const;

  /// Every transaction, oldest first.
  const std::vector<Transaction>& transactions() const { return _transactions; }
  /// The epoch seconds of the transaction's time line: the decimal number after "time ".
  long long time(const Transaction& transaction) const;
  /// The task text of the line: the line without its first four characters ("old ", "new ").
  std::string taskText(std::size_t line) const;

 private:
  const std::vector<std::string>& _lines;
  std::vector<Transaction> _transactions;
  // The raw uuid value of each current line, with the transaction's position, sorted by value
  // so that a uuid finds the values it begins.
  std::vector<std::pair<std::string_view, std::size_t>> _byUuid;
};
