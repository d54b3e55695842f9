// A framework file over bytes in memory, for codec tests: reads deliver the bytes in
// pieces no larger than a chosen size, writes append.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/framework/framework.h"

class MemoryFile : public CFile {
 public:
  explicit MemoryFile(std::string data = std::string(), UINT piece = 0xFFFFFFFF)
      : m_data(std::move(data)), m_piece(piece) {}

  UINT Read(void* buffer, UINT count) override {
    UINT n = static_cast<UINT>(std::min<size_t>({count, m_piece, m_data.size() - m_at}));
    std::memcpy(buffer, m_data.data() + m_at, n);
    m_at += n;
    ++m_reads;
    return n;
  }
  void Write(const void* buffer, UINT count) override {
    m_data.append(static_cast<const char*>(buffer), count);
  }

  const std::string& Data() const { return m_data; }
  size_t Consumed() const { return m_at; }
  int Reads() const { return m_reads; }

 private:
  std::string m_data;
  UINT m_piece;
  size_t m_at = 0;
  int m_reads = 0;
};
