#include <QCoroTask>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "olf/ostrel_binary.h"
#include "ostrel_binary/errors.h"
#include "platform/testing/qt_test_env.h"

namespace olf {
namespace {

using ostrel_binary::Uint16Array;
using ostrel_binary::Uint8Array;

struct Collected {
  std::vector<QByteArray> pieces;
  std::vector<std::string> errors;
  bool done = false;
  QByteArray joined() const {
    QByteArray all;
    for (const auto& p : pieces) all += p;
    return all;
  }
};

Collected collect(const OstrelBinary& bin) {
  auto out = std::make_shared<Collected>();
  platform::Subscription sub = bin.stream().listen(
      [out](const QByteArray& piece) { out->pieces.push_back(piece); },
      [out](std::exception_ptr e) {
        try {
          std::rethrow_exception(e);
        } catch (const std::exception& ex) {
          out->errors.push_back(ex.what());
        }
      },
      [out] { out->done = true; });
  EXPECT_TRUE(out->pieces.empty());  // nothing is delivered inside listen()
  EXPECT_TRUE(platform::testing::waitUntil([&] { return out->done; }));
  return *out;
}

std::shared_ptr<Uint8Array> bytesArray(std::vector<std::uint8_t> v) {
  auto a = std::make_shared<Uint8Array>(v.size());
  a->setAll(0, v);
  return a;
}

class OstrelBinaryWriter : public platform::testing::QtTest {};

TEST_F(OstrelBinaryWriter, CreateRecordsPointCountAndStreamsTheFile) {
  const OstrelBinary bin = OstrelBinary::create(bytesArray({1, 2, 3, 4, 5, 6, 7}), Metadata{{"work", "w1"}});
  EXPECT_EQ(bin.metadataNow().dump(), R"({"work":"w1","_total_points":7})");
  EXPECT_EQ(bin.metadataSize(), 31);
  EXPECT_EQ(QCoro::waitFor(bin.size()), 5 + 31 + 7);
  const Collected c = collect(bin);
  EXPECT_TRUE(c.errors.empty());
  const QByteArray file = c.joined();
  EXPECT_EQ(file.size(), 43);
  EXPECT_EQ(file.at(0), 1);
  EXPECT_EQ(file.mid(1, 4), QByteArray("\x1F\x00\x00\x00", 4));
  EXPECT_EQ(file.mid(5, 31), QByteArray(R"({"work":"w1","_total_points":7})"));
  // The header and the payload are separate pieces.
  ASSERT_EQ(c.pieces.size(), 2u);
  EXPECT_EQ(c.pieces[1], QByteArray("\x01\x02\x03\x04\x05\x06\x07"));
}

TEST_F(OstrelBinaryWriter, PiecesAreAtMostTenKibibytes) {
  // Metadata text of exactly 10,235 bytes: the header is one piece; one byte more makes two.
  for (const std::size_t textLength : {std::size_t(10235), std::size_t(10236)}) {
    const std::string fixed = R"({"_total_points":0,"p":""})";
    Metadata meta = {{"_total_points", 0}, {"p", std::string(textLength - fixed.size(), 'x')}};
    const OstrelBinary bin = OstrelBinary::create(std::make_shared<Uint8Array>(0), meta);
    ASSERT_EQ(bin.metadataSize(), std::int64_t(textLength));
    const Collected c = collect(bin);
    EXPECT_EQ(c.pieces.size(), textLength == 10235 ? 1u : 2u);
    EXPECT_EQ(c.joined().size(), qsizetype(5 + textLength));
  }
  const OstrelBinary big = OstrelBinary::create(std::make_shared<Uint8Array>(25000), Metadata::object());
  const Collected c = collect(big);
  std::vector<qsizetype> sizes;
  for (const auto& p : c.pieces) sizes.push_back(p.size());
  EXPECT_EQ(sizes, (std::vector<qsizetype>{5 + 23, 10240, 10240, 4520}));
}

TEST_F(OstrelBinaryWriter, V2LabelsInterleaveAndReadBack) {
  Uint8Array categories(3);
  categories.setAll(0, std::vector<std::uint8_t>{1, 2, 3});
  Uint16Array ids(3);
  ids.setAll(0, std::vector<std::uint16_t>{0x0102, 0, 0xFFFF});
  const OstrelBinary bin = OstrelBinary::createV2Labels(Metadata{{"_format_version", 1}, {"k", true}}, categories, ids,
                                                        {{"258", "car-1"}, {"65535", "ped-9"}});
  const auto& array = static_cast<const Uint8Array&>(*bin.byteArrayNow());
  EXPECT_EQ(std::vector<std::uint8_t>(array.view().begin(), array.view().end()),
            (std::vector<std::uint8_t>{1, 2, 1, 2, 0, 0, 3, 0xFF, 0xFF}));
  EXPECT_EQ(bin.metadataNow()["_format_version"], 2);
  EXPECT_EQ(bin.metadataNow()["_total_points"], 3);
  EXPECT_EQ(bin.metadataNow()["instance_map"]["258"], "car-1");

  const QByteArray file = collect(bin).joined();
  EXPECT_EQ(file.at(0), 2);
  const OstrelBinary back = OstrelBinary::fromBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), std::size_t(file.size())),
      OstrelBinaryExtension::oll, OstrelBinaryType::uint8Array);
  const auto [cats, inst] =
      OstrelBinary::parseV2InterleavedData(static_cast<const Uint8Array&>(*back.byteArrayNow()), 3);
  EXPECT_EQ(cats[2], 3);
  EXPECT_EQ(inst[0], 0x0102);
  EXPECT_EQ(inst[2], 0xFFFF);

  Uint16Array two(2);
  try {
    OstrelBinary::createV2Labels(Metadata::object(), categories, two, {});
    ADD_FAILURE();
  } catch (const OstrelBinaryError& e) {
    EXPECT_STREQ(e.what(), "Categories and instance IDs must have the same length: 3 vs 2");
  }
}

TEST_F(OstrelBinaryWriter, ParseV2Lengths) {
  Uint8Array nine(9);
  nine.setAll(0, std::vector<std::uint8_t>{7, 1, 0, 8, 0, 1, 9, 9, 9});
  try {
    OstrelBinary::parseV2InterleavedData(nine, 4);
    ADD_FAILURE();
  } catch (const OstrelBinaryError& e) {
    EXPECT_STREQ(e.what(), "V2 interleaved data too short: expected 12 bytes, got 9");
  }
  const auto [cats, ids] = OstrelBinary::parseV2InterleavedData(nine, 2);
  EXPECT_EQ(cats.length(), 2u);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 256);
  EXPECT_EQ(cats[1], 8);
  EXPECT_THROW(OstrelBinary::parseV2InterleavedData(nine, -1), ostrel_binary::ArgumentError);
}

TEST_F(OstrelBinaryWriter, BadFormatVersionIsAnErrorEventAndTheStreamCloses) {
  for (const Metadata& version : {Metadata("2"), Metadata(2.5), Metadata(300)}) {
    const OstrelBinary bin = OstrelBinary::create(bytesArray({1}), Metadata{{"_format_version", version}});
    const Collected c = collect(bin);
    EXPECT_TRUE(c.pieces.empty());
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_TRUE(c.done);
  }
}

}  // namespace
}  // namespace olf
