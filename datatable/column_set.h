// A set of column indexes. Column sets are 104 wide (0 to 103); any other
// index is never a member, so columns beyond 103 are never converted.
#pragma once

#include <bitset>
#include <initializer_list>

namespace stp {

class TColumnSet {
 public:
  static constexpr int kColumnCount = 104;

  TColumnSet() = default;
  TColumnSet(std::initializer_list<int> columns) {
    for (int c : columns) Include(c);
  }

  bool Contains(int column) const { return InRange(column) && FBits.test(column); }
  // Indexes outside 0..103 are ignored.
  void Include(int column) {
    if (InRange(column)) FBits.set(column);
  }
  void Exclude(int column) {
    if (InRange(column)) FBits.reset(column);
  }
  bool Empty() const { return FBits.none(); }
  bool operator==(const TColumnSet&) const = default;

 private:
  static bool InRange(int column) { return column >= 0 && column < kColumnCount; }
  std::bitset<kColumnCount> FBits;
};

}  // namespace stp
