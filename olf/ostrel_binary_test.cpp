#include "olf/ostrel_binary.h"

#include <QCoroTask>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "olf/olf_exception.h"
#include "ostrel_binary/errors.h"

namespace olf {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ostrel_binary::NativeArray;
using E = OstrelBinaryExtension;
using T = OstrelBinaryType;

Bytes olfFile(int version, const std::string& metadata, const Bytes& payload) {
  Bytes b = {std::uint8_t(version)};
  const std::uint32_t l = std::uint32_t(metadata.size());
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(l >> (8 * i)));
  b.insert(b.end(), metadata.begin(), metadata.end());
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

Bytes gzipOf(const Bytes& data) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, data.size()) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

template <typename A>
const A& arrayOf(const OstrelBinary& bin) {
  const auto* typed = dynamic_cast<const A*>(bin.byteArrayNow().get());
  if (!typed) throw std::logic_error("unexpected array type");
  return *typed;
}

// "Type: message [code]" of a refusal, or "ok".
std::string refusal(const Bytes& file, E ext, T type) {
  try {
    OstrelBinary::fromBytes(file, ext, type);
    return "ok";
  } catch (const OstrelBinaryError& e) {
    return std::string("OstrelBinaryError: ") + e.what() + (e.code() ? " [" + *e.code() + "]" : "");
  } catch (const ostrel_binary::StateError& e) {
    return std::string("StateError: ") + e.what();
  }
}

TEST(OstrelBinaryReader, EmptyFileOfHeaderOnly) {
  const OstrelBinary bin = OstrelBinary::fromBytes(olfFile(1, "", {}), E::oli, T::uint8Array);
  EXPECT_EQ(bin.metadataNow(), Metadata::object());
  EXPECT_EQ(bin.metadataSize(), 0);
  EXPECT_EQ(bin.byteArrayNow()->length(), 0u);
  EXPECT_TRUE(bin.stream().isClosed());
  EXPECT_EQ(QCoro::waitFor(bin.size()), 5);
}

TEST(OstrelBinaryReader, PositionsAsHalfWords) {
  const std::string meta = R"({"_total_points":2,"frame":"a"})";
  const Bytes payload = {0x00, 0x3C, 0x00, 0xC0, 0x01, 0x00, 0xFF, 0x7B, 0x00, 0x80, 0x34, 0x12};
  const OstrelBinary bin = OstrelBinary::fromBytes(olfFile(2, meta, payload), E::olp, T::float16LikeArray);
  const auto& words = arrayOf<ostrel_binary::Float16LikeArray>(bin);
  EXPECT_EQ(std::vector<std::uint16_t>(words.view().begin(), words.view().end()),
            (std::vector<std::uint16_t>{0x3C00, 0xC000, 0x0001, 0x7BFF, 0x8000, 0x1234}));
  EXPECT_EQ(bin.metadataNow()["frame"], "a");
  EXPECT_EQ(bin.metadataNow().begin().key(), "_total_points");  // key order kept
  EXPECT_EQ(bin.metadataSize(), std::int64_t(meta.size()));
  EXPECT_EQ(QCoro::waitFor(bin.size()), std::int64_t(5 + meta.size() + payload.size()));
}

TEST(OstrelBinaryReader, EveryElementTypeIsLittleEndian) {
  const Bytes payload = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
  const auto read = [&](T type) {
    return OstrelBinary::fromBytes(olfFile(1, "", payload), E::olc, type);
  };
  EXPECT_EQ(arrayOf<NativeArray<std::int8_t>>(read(T::int8Array))[7], std::int8_t(-120));
  EXPECT_EQ(arrayOf<NativeArray<std::uint8_t>>(read(T::uint8Array))[7], 0x88);
  EXPECT_EQ(arrayOf<NativeArray<std::uint16_t>>(read(T::uint16Array))[3], 0x8807);
  EXPECT_EQ(arrayOf<NativeArray<std::int16_t>>(read(T::int16Array))[3], std::int16_t(0x8807 - 0x10000));
  EXPECT_EQ(arrayOf<NativeArray<std::uint32_t>>(read(T::uint32Array))[1], 0x88070605u);
  EXPECT_EQ(arrayOf<NativeArray<std::int32_t>>(read(T::int32Array))[0], 0x04030201);
  const Bytes one = {0, 0, 0x80, 0x3F};
  EXPECT_EQ(arrayOf<NativeArray<float>>(OstrelBinary::fromBytes(olfFile(1, "", one), E::oli, T::float32Array))[0], 1.0f);
  const Bytes two = {0, 0, 0, 0, 0, 0, 0, 0x40};
  EXPECT_EQ(arrayOf<NativeArray<double>>(OstrelBinary::fromBytes(olfFile(1, "", two), E::oli, T::float64Array))[0], 2.0);
  EXPECT_EQ(read(T::uint32Array).byteArrayNow()->length(), 2u);
}

TEST(OstrelBinaryReader, LabelLayouts) {
  const Bytes six = {1, 2, 3, 4, 5, 6};
  // Version 2 with _total_points: three bytes per point.
  EXPECT_EQ(OstrelBinary::fromBytes(olfFile(2, R"({"_total_points":2})", six), E::oll, T::uint8Array)
                .byteArrayNow()->length(), 6u);
  // _format_version decides over the version byte, both ways.
  EXPECT_EQ(OstrelBinary::fromBytes(olfFile(2, R"({"_format_version":1})", six), E::oll, T::uint8Array)
                .byteArrayNow()->length(), 6u);
  EXPECT_EQ(OstrelBinary::fromBytes(olfFile(1, R"({"_format_version":2,"_total_points":2})", six), E::oll,
                                    T::uint8Array).byteArrayNow()->length(), 6u);
  // Without _total_points a version-2 label file expects three times its payload.
  EXPECT_EQ(refusal(olfFile(2, "", six), E::oll, T::uint8Array),
            "OstrelBinaryError: OLF payload has 6 bytes; expected 18 from its declared point count");
  // Interleaving is for .oll only.
  EXPECT_EQ(OstrelBinary::fromBytes(olfFile(2, "", six), E::oli, T::uint8Array).byteArrayNow()->length(), 6u);
}

TEST(OstrelBinaryReader, RefusalsInOrder) {
  struct Case {
    Bytes file;
    E ext;
    T type;
    std::string expected;
  };
  const Bytes p6 = {1, 2, 3, 4, 5, 6};
  Bytes hugeMeta = {1, 0x81, 0x96, 0x98, 0x00};  // L = 10,000,001
  const std::vector<Case> cases = {
      {{1, 0, 0, 0}, E::oli, T::uint8Array, "OstrelBinaryError: File too small to be a valid Ostrel Binary file"},
      {olfFile(4, "", {}), E::oli, T::uint8Array, "OstrelBinaryError: Unsupported file version: 4 in \"bytes\""},
      {olfFile(0, "", {}), E::olp, T::uint8Array, "OstrelBinaryError: Unsupported file version: 0 in \"bytes\""},
      {olfFile(3, "", {}), E::oll, T::uint8Array,
       "OstrelBinaryError: Version 3 is fixed-point .olp geometry, but \"bytes\" is .oll. Refusing to decode it as a v1 payload."},
      {olfFile(3, "", {}), E::olp, T::float16LikeArray,
       "OstrelBinaryError: Version 3 .olp geometry in \"bytes\" requires OstrelBinaryType.int16Array and "
       "decodedCoordinates(); refusing legacy float16LikeArray interpretation. [geometry-raw-type-mismatch]"},
      {hugeMeta, E::oli, T::uint8Array, "OstrelBinaryError: OLF metadata exceeds the 10000000-byte limit"},
      {Bytes{1, 10, 0, 0, 0, '{', '}'}, E::oli, T::uint8Array,
       "OstrelBinaryError: File truncated: expected at least 15 bytes for header and metadata"},
      {olfFile(3, "", {}), E::olp, T::int16Array,
       "OstrelBinaryError: Geometry codec and wire version disagree [codec-version-disagreement]"},
      {olfFile(1, R"({"_geom_codec":"int16"})", {}), E::olp, T::float16LikeArray,
       "OstrelBinaryError: Geometry codec and wire version disagree [codec-version-disagreement]"},
      {olfFile(1, R"({"_geom_codec":"zfp"})", {}), E::olp, T::float16LikeArray,
       "OstrelBinaryError: Unknown .olp geometry codec zfp [codec-unsupported]"},
      {olfFile(1, R"({"_geom_codec":null})", {}), E::olp, T::float16LikeArray,
       "OstrelBinaryError: Unknown .olp geometry codec null [codec-unsupported]"},
      {olfFile(1, R"({"_total_points":-1})", {}), E::oli, T::uint8Array, "OstrelBinaryError: Invalid _total_points in OLF metadata"},
      {olfFile(1, R"({"_total_points":1.0})", {}), E::oli, T::uint8Array, "OstrelBinaryError: Invalid _total_points in OLF metadata"},
      {olfFile(1, R"({"_total_points":"1"})", {}), E::oli, T::uint8Array, "OstrelBinaryError: Invalid _total_points in OLF metadata"},
      {olfFile(1, R"({"_total_points":200000001})", {}), E::oli, T::uint8Array,
       "StateError: Frame exceeds max point count (200000001 > 200000000)"},
      {olfFile(1, "", {1, 2, 3, 4, 5, 6, 7}), E::olp, T::float16LikeArray,
       "OstrelBinaryError: OLF payload has 7 bytes; expected 6 from its declared point count"},
      {olfFile(1, R"({"_total_points":2})", {1, 2, 3}), E::oli, T::uint8Array,
       "OstrelBinaryError: OLF payload has 3 bytes; expected 2 from its declared point count"},
      {olfFile(1, R"({"_total_points":3})", p6), E::oli, T::uint16Array, "ok"},
      {olfFile(1, R"({"_geom_codec":"fp16"})", p6), E::olp, T::float16LikeArray, "ok"},
      {olfFile(3, R"({"_geom_codec":"int16"})", p6), E::olp, T::int16Array, "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.file, c.ext, c.type), c.expected);
}

TEST(OstrelBinaryReader, MalformedMetadataText) {
  for (const std::string& meta : {std::string("{\"a\":\"\xC3\x28\"}"), std::string("\xEF\xBB\xBF{}"),
                                   std::string("{\"a\":"), std::string("[1,2]"), std::string("7"),
                                   std::string("{} x"), std::string("\xED\xA0\x80")}) {
    try {
      OstrelBinary::fromBytes(olfFile(1, meta, {}), E::oli, T::uint8Array);
      ADD_FAILURE() << meta;
    } catch (const OstrelBinaryError&) {
    }
  }
  EXPECT_EQ(OstrelBinary::fromBytes(olfFile(1, " { \"k\" : \"\xC3\xA9\" } ", {}), E::oli, T::uint8Array)
                .metadataNow()["k"], "\xC3\xA9");
}

TEST(OstrelBinaryReader, EncodedBytes) {
  const Bytes plain = olfFile(2, R"({"_total_points":3})", {9, 8, 7});
  const OstrelBinary viaGzip = OstrelBinary::fromEncodedBytes(gzipOf(plain), E::oli, T::uint8Array);
  EXPECT_EQ(arrayOf<NativeArray<std::uint8_t>>(viaGzip)[2], 7);
  EXPECT_EQ(OstrelBinary::fromEncodedBytes(plain, E::oli, T::uint8Array).byteArrayNow()->length(), 3u);
  Bytes broken = gzipOf(plain);
  broken[broken.size() - 5] ^= 1;
  try {
    OstrelBinary::fromEncodedBytes(broken, E::oli, T::uint8Array);
    ADD_FAILURE();
  } catch (const OlfException& e) {
    EXPECT_EQ(e.code(), "gzip-malformed");
  }
  EXPECT_THROW(OstrelBinary::fromEncodedBytes(Bytes{0x1F}, E::oli, T::uint8Array), OstrelBinaryError);
}

TEST(OstrelBinaryReader, EnvelopeLimits) {
  EXPECT_EQ(OstrelBinary::maxEnvelopeBytes(E::olp, T::float16LikeArray), 1'210'000'005);
  EXPECT_EQ(OstrelBinary::maxEnvelopeBytes(E::oli, T::uint8Array), 210'000'005);
  EXPECT_EQ(OstrelBinary::maxEnvelopeBytes(E::oll, T::uint8Array), 610'000'005);
  EXPECT_EQ(OstrelBinary::maxEncodedFileBytes(E::oli, T::uint8Array), 210'000'005 + 1'048'576);

  // Input of exactly the gzip limit passes both length tests and is inflated (and fails there:
  // the zero bytes are no valid deflate data); one byte more is refused before inflating.
  const std::size_t limit = std::size_t(OstrelBinary::maxEncodedFileBytes(E::oli, T::uint8Array));
  void* mem = mmap(nullptr, limit + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* p = static_cast<std::uint8_t*>(mem);
  const std::uint8_t header[10] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
  std::memcpy(p, header, sizeof header);
  try {
    OstrelBinary::fromEncodedBytes(std::span(p, limit), E::oli, T::uint8Array);
    ADD_FAILURE();
  } catch (const OlfException& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith("Corrupt gzip stream: "));
  }
  try {
    OstrelBinary::fromEncodedBytes(std::span(p, limit + 1), E::oli, T::uint8Array);
    ADD_FAILURE();
  } catch (const OstrelBinaryError& e) {
    EXPECT_STREQ(e.what(), "OLF input exceeds the channel envelope limit");
  }
  munmap(mem, limit + 1);
}

TEST(OstrelBinaryExtension, FromUri) {
  EXPECT_EQ(extensionFromUri(QUrl("https://h/a/frame.olp.gz")), E::olp);
  EXPECT_EQ(extensionFromUri(QUrl("https://h/a/b.c/frame.oll?x=1")), E::oll);
  EXPECT_EQ(extensionFromUri(QUrl("https://h/proxy/thing.olp?url=https%3A%2F%2Fs%2Fk%2Fi.oli%3Fsig%3D1")), E::oli);
  EXPECT_EQ(extensionFromUri(QUrl("https://h/proxy/f.olc?url=%3A%3A")), E::olc);  // unparsable: outer path
  for (const char* bad : {"https://h/a/frame", "https://h/a/frame.png", "https://h/a.olp/frame", "https://h/f.OLP"}) {
    try {
      extensionFromUri(QUrl(bad));
      ADD_FAILURE() << bad;
    } catch (const OstrelBinaryError& e) {
      EXPECT_STREQ(e.what(), "Unsupported file extension");
    }
  }
}

}  // namespace
}  // namespace olf
