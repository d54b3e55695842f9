/*
 * Tests StoredCodec and DeflateCodec through CodecStream, with MemoryFile standing in for source
 * and sink. The tests cover round trips, streams made by zlib's own compress2, damaged streams
 * mapped to CZLibException causes, stopping at the given sizes, and Abort. Decode passes a stored
 * stream to Decompress with its stored and uncompressed sizes and returns what reached the sink.
 * ZlibCause runs a lambda and reports which exception it raised.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "archive/deflate_codec.h"
#include "archive/stored_codec.h"
#include "errors/exceptions.h"
#include "tests/archive/memory_file.h"

namespace {

// Compressible samples repeat six words, so deflate shrinks them well; the others are random
// bytes. The final resize trims the last word so the length is exactly size.
std::string Sample(size_t size, unsigned seed, bool compressible) {
  std::mt19937 random(seed);
  std::string words[] = {"varnok ", "setup ", "diskette ", "archive ", "\r\n", "1996 "};
  std::string out;
  while (out.size() < size) {
    if (compressible) {
      out += words[random() % 6];
    } else {
      out += static_cast<char>(random());
    }
  }
  out.resize(size);
  return out;
}

// A zlib stream made by the library itself, independent of the codec under test.
std::string ZlibStream(const std::string& data) {
  // compressBound gives the most compress2 can need; compress2 then lowers size to the real
  // length, and resize trims to it.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(data.data()), data.size(), 6),
            Z_OK);
  out.resize(size);
  return out;
}

std::string Decode(CodecStream& codec, const std::string& stored, DWORD size,
                   UINT piece = 0xFFFFFFFF) {
  MemoryFile source(stored, piece);
  MemoryFile sink;
  codec.Decompress(&source, &sink, static_cast<DWORD>(stored.size()), size);
  return sink.Data();
}

// The cause of the CZLibException a decode throws, or -1 for none, -2 for another class.
template <typename F>
int ZlibCause(F f) {
  try {
    f();
  } catch (CZLibException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  } catch (CException* e) {
    e->Delete();
    return -2;
  }
  return -1;
}

TEST(CodecTest, RoundTripThroughBothDirections) {
  struct Case {
    const char* what;
    size_t size;
    bool compressible;
    int level;
  };
  const Case cases[] = {
      {"empty", 0, true, -1},          {"one byte", 1, true, -1},
      {"text", 100000, true, -1},      {"text at level 9", 100000, true, 9},
      {"noise", 50000, false, -1},     {"buffer multiple", 4096 * 3, true, -1},
  };
  for (const Case& c : cases) {
    const std::string data = Sample(c.size, 1, c.compressible);
    // 2 selects StoredCodec and 4 selects DeflateCodec, the same method codes the writer test
    // expects in its entries.
    for (int method : {2, 4}) {
      MemoryFile source(data, 1000);
      MemoryFile stored;
      std::unique_ptr<CodecStream> codec;
      if (method == 2) {
        codec = std::make_unique<StoredCodec>();
      } else {
        codec = std::make_unique<DeflateCodec>(c.level);
      }
      codec->Compress(&source, &stored);
      if (method == 2) {
        EXPECT_EQ(stored.Data(), data) << c.what;
      }
      // Only large compressible samples must at least halve; an empty or one-byte sample can grow.
      if (method == 4 && c.compressible && c.size > 1000) {
        EXPECT_LT(stored.Data().size(), data.size() / 2) << c.what;
      }
      // Decoding reads 777 bytes at a time, a piece size unrelated to the 1000-byte pieces used
      // when compressing.
      EXPECT_EQ(Decode(*codec, stored.Data(), static_cast<DWORD>(data.size()), 777), data)
          << c.what << " method " << method;
    }
  }
}

TEST(CodecTest, DeflateDecodesStreamsOfTheLibrary) {
  const std::string data = Sample(200000, 2, true);
  DeflateCodec codec;
  EXPECT_EQ(Decode(codec, ZlibStream(data), static_cast<DWORD>(data.size())), data);
}

// Damaged streams end in the exceptions of the family, never in a hang.
TEST(CodecTest, DeflateDamageGivesZlibCauses) {
  const std::string data = Sample(100000, 3, true);
  const std::string stream = ZlibStream(data);
  const DWORD size = static_cast<DWORD>(data.size());
  std::string badHeader = stream;
  badHeader[0] = 0x79;  // not a deflate method
  std::string flipped = stream;
  // One byte in the middle is changed, damaging the compressed data rather than the header.
  flipped[stream.size() / 2] ^= 0x55;
  std::string dictionary = stream;
  dictionary[1] = static_cast<char>(0xBB);  // FDICT set, check bits valid for 0x78 0xBB
  struct Case {
    const char* what;
    std::string stored;
    int cause;
  };
  // A cut or empty stream gives cause 4, a bad header or damaged data gives 3, and a dictionary
  // request gives 1. These are the causes check_status_test maps from Z_BUF_ERROR, Z_DATA_ERROR
  // and Z_NEED_DICT.
  const Case cases[] = {
      {"cut short", stream.substr(0, stream.size() / 3), 4},
      {"no data at all", "", 4},
      {"bad header", badHeader, 3},
      {"flipped bits", flipped, 3},
      {"needs a dictionary", dictionary, 1},
  };
  for (const Case& c : cases) {
    // A fresh codec for each case, so no state carries over from an earlier failure.
    DeflateCodec codec;
    EXPECT_EQ(ZlibCause([&] { Decode(codec, c.stored, size); }), c.cause) << c.what;
  }
}

// Zlib's total counts run on past the entry's sizes; the codec must stop at them.
TEST(CodecTest, DeflateStopsAtTheUncompressedSize) {
  const std::string data = Sample(50000, 4, true);
  const std::string stream = ZlibStream(data);
  // The stream holds 50000 bytes, but only the first size bytes may reach the sink, for 1 and for
  // values on both sides of 4096.
  for (DWORD size : {1u, 4095u, 4096u, 4097u, 12345u}) {
    DeflateCodec codec;
    EXPECT_EQ(Decode(codec, stream, size), data.substr(0, size)) << size;
  }
}

TEST(CodecTest, DeflateEmptyEntryReadsNothing) {
  DeflateCodec codec;
  MemoryFile source(ZlibStream(""));
  MemoryFile sink;
  // With an uncompressed size of 0, the codec must not read the source at all, even though it
  // holds a valid stream.
  codec.Decompress(&source, &sink, static_cast<DWORD>(source.Data().size()), 0);
  EXPECT_EQ(source.Reads(), 0);
  EXPECT_TRUE(sink.Data().empty());
}

// The codec never asks for more than the stored size, even when the source has more.
TEST(CodecTest, DeflateReadsNoMoreThanStored) {
  const std::string data = Sample(30000, 5, true);
  const std::string stream = ZlibStream(data);
  // 10000 bytes after the stream stand for whatever follows the entry; Consumed must not pass the
  // stream's end.
  MemoryFile source(stream + std::string(10000, 'x'));
  MemoryFile sink;
  DeflateCodec codec;
  codec.Decompress(&source, &sink, static_cast<DWORD>(stream.size()),
                   static_cast<DWORD>(data.size()));
  EXPECT_EQ(sink.Data(), data);
  EXPECT_LE(source.Consumed(), stream.size());
}

TEST(CodecTest, StoredCutShortIsEndOfFile) {
  StoredCodec codec;
  MemoryFile source("abc");
  MemoryFile sink;
  int cause = -1;
  try {
    // 10 bytes are asked for but only 3 exist: the 3 must reach the sink before endOfFile is
    // thrown with OS error -1.
    codec.Decompress(&source, &sink, 10, 10);
  } catch (CFileException* e) {
    cause = e->m_cause;
    EXPECT_EQ(e->m_lOsError, -1);
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::endOfFile);
  EXPECT_EQ(sink.Data(), "abc");
}

TEST(CodecTest, AbortDoesNotStopDecoding) {
  // A sink that asks the codec to abort on the first write.
  class AbortingSink : public MemoryFile {
   public:
    CodecStream* codec = nullptr;
    // Abort is called before every write; the test expects full output anyway and IsAborted to
    // report true afterwards.
    void Write(const void* buffer, UINT count) override {
      codec->Abort();
      MemoryFile::Write(buffer, count);
    }
  };
  const std::string data = Sample(40000, 6, true);
  for (int method : {2, 4}) {
    std::unique_ptr<CodecStream> codec;
    std::string stored = data;
    if (method == 2) {
      codec = std::make_unique<StoredCodec>();
    } else {
      codec = std::make_unique<DeflateCodec>();
      stored = ZlibStream(data);
    }
    MemoryFile source(stored);
    AbortingSink sink;
    sink.codec = codec.get();
    codec->Decompress(&source, &sink, static_cast<DWORD>(stored.size()),
                      static_cast<DWORD>(data.size()));
    EXPECT_EQ(sink.Data(), data) << method;
    EXPECT_TRUE(codec->IsAborted()) << method;
  }
}

}  // namespace
