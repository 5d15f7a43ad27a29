// Plain two-member record; pairs order by first alone.
#pragma once

#include "core/sort/Sort.h"

template <typename A, typename B>
struct Pair {
  A first;
  B second;  // declared after first, so destroyed before it

  friend bool operator<(const Pair& x, const Pair& y) { return x.first < y.first; }
  friend bool operator<=(const Pair& x, const Pair& y) { return x.first <= y.first; }
  friend bool operator>(const Pair& x, const Pair& y) { return x.first > y.first; }
  friend bool operator>=(const Pair& x, const Pair& y) { return x.first >= y.first; }
};

// The sort order of a pair is the order of its first member.
template <typename A, typename B>
  requires sort_impl::KeyedOrder<A>
struct SortOrder<Pair<A, B>> {
  static auto Key(const Pair<A, B>& p) { return SortOrder<A>::Key(p.first); }
};

template <typename A, typename B>
  requires sort_impl::ThreeWayOrder<A> && (!sort_impl::KeyedOrder<A>)
struct SortOrder<Pair<A, B>> {
  static int Cmp(const Pair<A, B>& x, const Pair<A, B>& y) { return SortOrder<A>::Cmp(x.first, y.first); }
};
