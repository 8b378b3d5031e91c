// TChunkedArray: the file list's growable arrays (items, information records) as fixed-size chunks
// behind the interface of a vector (index, iterate, append, truncate). Growing never moves what is
// stored and touches fresh memory one chunk at a time, so appending costs the same at every size.
// A plain vector moves every element at each doubling and touches the whole new block at once: at
// 65,536 items that held the user-interface thread for tens of milliseconds in one piece while a
// folder search delivered. Not thread-safe; owned like a vector.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace kalvora {

template <typename T, size_t ChunkBits>
class TChunkedArray {
 public:
  using value_type = T;
  using size_type = size_t;
  static constexpr size_t kChunkSize = size_t{1} << ChunkBits;

  template <bool Const>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const T*, T*>;
    using reference = std::conditional_t<Const, const T&, T&>;
    using Owner = std::conditional_t<Const, const TChunkedArray, TChunkedArray>;

    Iterator() = default;
    Iterator(Owner* owner, size_t index) : owner_(owner), index_(index) {}
    reference operator*() const { return (*owner_)[index_]; }
    pointer operator->() const { return &(*owner_)[index_]; }
    reference operator[](difference_type n) const { return (*owner_)[index_ + n]; }
    Iterator& operator++() { return ++index_, *this; }
    Iterator operator++(int) { return Iterator(owner_, index_++); }
    Iterator& operator--() { return --index_, *this; }
    Iterator operator--(int) { return Iterator(owner_, index_--); }
    Iterator& operator+=(difference_type n) { return index_ += n, *this; }
    Iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

   private:
    Owner* owner_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  TChunkedArray() = default;
  explicit TChunkedArray(size_t count) { resize(count); }

  [[nodiscard]] size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return chunks_[i >> ChunkBits][i & (kChunkSize - 1)]; }
  const T& operator[](size_t i) const { return chunks_[i >> ChunkBits][i & (kChunkSize - 1)]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if ((size_ >> ChunkBits) == chunks_.size()) chunks_.emplace_back().reserve(kChunkSize);
    T& added = chunks_[size_ >> ChunkBits].emplace_back(std::forward<Args>(args)...);
    ++size_;
    return added;
  }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  void push_back(const T& value) { emplace_back(value); }
  void pop_back() { resize(size_ - 1); }
  // Only the chunk table is reserved; chunks come as elements do.
  void reserve(size_t count) { chunks_.reserve((count + kChunkSize - 1) >> ChunkBits); }
  void clear() {
    chunks_.clear();
    size_ = 0;
  }
  // Grows with default elements or drops elements from the end.
  void resize(size_t count) {
    while (size_ < count) emplace_back();
    while (size_ > count) {
      std::vector<T>& last = chunks_.back();
      const size_t drop = std::min(size_ - count, last.size());
      last.resize(last.size() - drop);
      size_ -= drop;
      if (last.empty()) chunks_.pop_back();
    }
  }

 private:
  std::vector<std::vector<T>> chunks_;  // each reserved to kChunkSize and never beyond
  size_t size_ = 0;
};

}  // namespace kalvora
