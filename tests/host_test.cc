// The parts of the reference host, each alone.

#include <fcntl.h>
#include <iconv.h>
#include <nettle/base64.h>
#include <sys/mman.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "host/io/base64_io.h"
#include "host/io/file_io.h"
#include "host/io/file_writer.h"
#include "host/io/range_io.h"
#include "host/labels/label_texts.h"
#include "host/reading/character_decoder.h"
#include "host/reading/file_reading.h"
#include "host/saving/content_type.h"
#include "host/saving/object_extraction.h"
#include "host/saving/save_directory.h"
#include "host/source/sniffer.h"
#include "host/source/utf8.h"
#include "host/writers/trace_writer.h"
#include "tests/support/runs.h"

namespace px::test {
namespace {

using namespace std::string_literals;

std::string readAll(VcardIo *io, uint32_t size) {
  std::string content;
  char buffer[64];
  for (uint32_t count = 1; count > 0;) {
    EXPECT_EQ(io->Read(io, buffer, size, &count), 0);
    content.append(buffer, count);
  }
  return content;
}

TEST(Host, Base64) {
  const struct {
    std::string text, decoded;
    int badAt = -1;  // position of the byte that is no Base64
  } cases[] = {
      {"QUJD", "ABC"},
      {" Q\tU\r\n\r\n J\nDRA==", "ABCD"},
      {"QUJDRA", "ABCD"},
      {"QUJDR", "ABC"},
      {"QUI=QUJD*", "AB"},
      {"+/+/", "\xFB\xFF\xBF"},
      {"", ""},
      // Not white space here, not the other alphabet, not beyond ASCII.
      {"QUJDQUI*QUJD", "ABCAB", 7},
      {"QUJD\vQUJD", "ABC", 4},
      {"QUJD\fQUJD", "ABC", 4},
      {"QUJD\r\nQUJ\xC3QQ", "ABCAB", 9},
      {"-_", "", 0},
      {"QUJD\0QUJD"s, "ABC", 4},
      // The last byte at the head of a line is the next line's.
      {"QUJDRA\r\nT", "ABCD"},
      {"QUJDRA\r\n:", "ABCD"},
      {"QUJDR\nA", "ABC"},
      {"QUJDR\rA", "ABC"},
      {"QUJDR\nA\n", "ABCD"},
      {"QUJDR\nA=", "ABCD"},
      {"QUJDR\n A", "ABCD"},
  };
  for (const auto &c : cases) {
    for (const uint32_t size : {1U, 2U, 64U}) {
      MemoryIo source(c.text, {.largestRead = size});
      VcardDecodeSpec record = {&source, 0, 2, {}};
      VcardIo *io = nullptr;
      ASSERT_EQ(openIo(&io, VcardIoOpenDecode, &record, VcardIoOpenFlags), 0);
      EXPECT_EQ(readAll(io, size), c.decoded) << c.text;
      const BadBase64Byte bad = badBase64Byte(io);
      EXPECT_EQ(bad.found ? int(bad.position) : -1, c.badAt) << c.text;
      EXPECT_EQ(bad.byte, c.badAt < 0 ? 0 : uint8_t(c.text[size_t(c.badAt)])) << c.text;
      EXPECT_EQ(io->Seek(io, 0, 1), 0);
      EXPECT_EQ(readAll(io, size), c.decoded.substr(c.decoded.empty() ? 0 : 1)) << c.text;
      io->Close(io);
      EXPECT_FALSE(badBase64Byte(&source).found);
    }
  }
}

TEST(Host, Ranges) {
  MemoryIo source("abcdef", {.largestRead = 2});
  const std::pair<VcardRangeSpec, const char *> cases[] = {
      {{&source, 1, 3}, "bcd"}, {{&source, 0, 6}, "abcdef"}, {{&source, 4, 100}, "ef"},
      {{&source, 6, 5}, ""},    {{&source, 9, 1}, ""},       {{&source, 2, 0}, ""}};
  for (auto [range, text] : cases) {
    VcardIo *io = nullptr;
    ASSERT_EQ(openIo(&io, VcardIoOpenRange, &range, VcardIoOpenFlags), 0);
    EXPECT_EQ(readAll(io, 64), text);
    io->Close(io);
  }
}

// Positions are told from the start; asked for otherwise nothing moves.
TEST(Host, SeeksFromTheStart) {
  MemoryIo io("abcdef");
  int64_t wide = 0;
  uint32_t narrow = 0;
  EXPECT_EQ(io.Seek64(&io, 0, 3), 0);
  for (const uint16_t whence : {uint16_t{1}, uint16_t{2}, uint16_t{256}}) {
    EXPECT_NE(io.Seek64(&io, whence, 1), 0) << whence;
    EXPECT_NE(io.Seek(&io, whence, 1), 0) << whence;
  }
  EXPECT_NE(io.Seek64(&io, 0, -1), 0);
  EXPECT_EQ(io.Tell64(&io, &wide) | io.Tell(&io, &narrow), 0);
  EXPECT_EQ(wide, 3);
  EXPECT_EQ(narrow, 3U);
  EXPECT_EQ(io.Seek64(&io, 0, INT64_C(1) << 32), 0);
  EXPECT_NE(io.Tell(&io, &narrow), 0);
}

TEST(Host, OpenRefuses) {
  MemoryIo source("abc");
  VcardRangeSpec range = {&source, 1, 1}, none = {nullptr, 1, 1}, far = {&source, 2, INT64_MAX};
  VcardDecodeSpec noSource = {nullptr, 0, 2, {}}, otherKind = {&source, 0, 3, {}};
  const std::pair<uint32_t, void *> cases[] = {{7, &range}, {8, nullptr},    {8, &none},
                                               {8, &far},   {19, &noSource}, {19, &otherKind}};
  for (const auto &[type, record] : cases) {
    VcardIo *io = &source;
    EXPECT_NE(openIo(&io, type, record, VcardIoOpenFlags), 0);
    EXPECT_EQ(io, &source);
  }
}

TEST(Host, Sniffer) {
  const std::string far(65500, '\n');
  const std::pair<std::string, bool> cases[] = {{"\r\n\t begin : vCal\r\n endar\n", true},
                                                {"BEGIN:VCARD\r\nBEGIN:VCALENDAR\r\n", false},
                                                {"BEGIN:VCALENDA", false},
                                                {"xBEGIN:VCALENDAR", false},
                                                {far + "BEGIN:VCALENDAR", true},
                                                {far + far + "BEGIN:VCALENDAR", false}};
  for (const auto &[text, calendar] : cases) {
    MemoryIo io(text, {.largestRead = 1000});
    EXPECT_EQ(sniffFormat(&io), calendar ? VcardFormatVcalendar : VcardFormatVcard);
  }
}

TEST(Host, EveryStringIdHasAText) {
  const struct {
    uint32_t first, last;
  } known[] = {{79355, 79362}, {79364, 79388}, {79391, 79454}, {79493, 79493}, {79543, 79543},
               {79609, 79609}, {79745, 79745}, {85562, 85562}, {85564, 85564}};
  for (const auto &ids : known) {
    for (uint32_t id = ids.first; id <= ids.last; ++id) EXPECT_NE(labelText(id), "") << id;
  }
  for (const uint32_t id : {0U, 79354U, 79363U, 79390U, 85563U, 85565U})
    EXPECT_EQ(labelText(id), "");
}

TEST(Host, CharacterSets) {
  constexpr uint32_t d = SoCharsetDefault, u = SoCharsetUtf8, w = SoCharsetWindows1251;
  const struct {
    uint32_t set;
    std::vector<uint16_t> codes;
    const char *utf8;
  } cases[] = {
      {d, {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, "aé€😀"},
      {d, {0xE9, 't', 0x80, 0x81}, "ét€\uFFFD"},
      {d, {0xE2, 0x82, 'x', 0xC3}, "â‚xÃ"},
      {d, {0xC0, 0xAF}, "À¯"},              // longer than need be
      {d, {0xE0, 0x9F, 0xBF}, "àŸ¿"},       // likewise
      {d, {0xED, 0xA0, 0xBD}, "í\u00A0½"},  // half a pair
      {d, {0xF4, 0x90, 0xF5, 0xC3, 0xC3, 0xA9}, "ô\uFFFDõÃé"},
      {d, {0xC3, 0x20AC}, "Ã\uFFFD"},
      {0x30200, {0xC3, 0xA9}, "é"},
      {u, {0x41, 0xE9, 0x20AC, 0xFFFF, 0xD83D}, "Aé€\uFFFD\uFFFD"},
      {w, {0x41, 0xCF, 0xB9, 0x98, 0x100}, "AП№\uFFFD\uFFFD"},
  };
  for (const auto &c : cases) {
    CharacterDecoder decoder;
    decoder.setCharset(c.set);
    std::string text;
    for (const uint16_t code : c.codes) text += decoder.decode({&code, 1}, true);
    text += decoder.decode({});
    EXPECT_EQ(text, c.utf8);
    // In runs, ASCII goes by several at a step.
    for (const size_t ascii : {1, 7, 8, 9, 250, 256, 257}) {
      std::vector<uint16_t> run = c.codes;
      run.insert(run.end(), ascii, 'x');
      run.insert(run.end(), c.codes.begin(), c.codes.end());
      EXPECT_EQ(decoder.decode(run), c.utf8 + std::string(ascii, 'x') + c.utf8);
    }
  }
}

// Whether a character of the system's own is decoded here, at the edges of all forms: overlong
// ones, halves of pairs, what is beyond the last plane.
TEST(Host, Utf8AtItsEdges) {
  const iconv_t judge = iconv_open("UTF-32LE", "UTF-8");
  const std::string edges =
      "\x01\x40\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE1\xEC\xED\xEE\xEF"
      "\xF0\xF1\xF3\xF4\xF5\xF8\xFF";
  std::string bytes(4, 0);
  for (const char a : edges) {
    for (const char b : edges) {
      for (const char c : edges) {
        for (const char d : {'\x40', '\x80', '\xBF', '\xC2'}) {
          bytes = {a, b, c, d};
          char *from = bytes.data(), to[16], *out = to;
          size_t left = bytes.size(), room = sizeof to;
          iconv(judge, nullptr, nullptr, nullptr, nullptr);
          iconv(judge, &from, &left, &out, &room);
          bool cut;
          ASSERT_EQ(validUtf8Length(bytes, &cut), bytes.size() - left)
              << testing::PrintToString(bytes);
        }
      }
    }
  }
  iconv_close(judge);
}

// What moves a terminal's cursor, or turns its text around, isn't shown.
TEST(Host, WhatDrivesATerminal) {
  const std::pair<char32_t, char32_t> hidden[] = {
      {0, 0x1F}, {0x7F, 0x9F}, {0x2028, 0x202E}, {0x2066, 0x2069}};
  for (char32_t character = 0; character < 0x11000; ++character) {
    if (0xD800 <= character && character < 0xE000) continue;
    const bool hides = std::any_of(std::begin(hidden), std::end(hidden), [&](const auto &range) {
      return range.first <= character && character <= range.second;
    });
    std::string text, shown;
    appendUtf8(character, &text);
    appendPrintable("a" + text + "b", &shown);
    ASSERT_EQ(shown, hides ? "a\uFFFDb" : "a" + text + "b") << std::hex << uint32_t(character);
  }
}

TEST(Host, PrintableAscii) {
  for (size_t size = 0; size < 40; ++size) {
    const std::string text(size, '~');
    EXPECT_EQ(printableAsciiLength(text), size);
    for (size_t at = 0; at < size; ++at) {
      for (const char other : {'\0', '\x1F', '\x7F', '\x80', '\xFF'}) {
        std::string broken = text;
        broken[at] = other;
        EXPECT_EQ(printableAsciiLength(broken), at);
      }
    }
  }
}

TEST(Host, FileNames) {
  std::string wide;
  while (wide.size() < 300) wide += "é";
  const struct {
    std::string text, extension, name;
  } cases[] = {{"C:\\x\\y.doc", ".doc", "y.doc"},
               {"/abs/", ".bin", ""},
               {".jpg", ".jpg", ""},
               {"-rf", "", "rf"},
               {"naïve .", ".pdf", "naïve.pdf"},
               {"a\n\u2028\u202Egpj.", ".gif", "a___gpj.gif"},
               {wide, ".png", wide.substr(0, 250) + ".png"}};
  for (const auto &c : cases) EXPECT_EQ(safeFileName(c.text, c.extension), c.name) << c.text;
}

TEST(Host, ContentTypes) {
  const std::string unknown = "application/octet-stream", keys = "application/pgp-keys";
  const std::string nul(1, '\0');
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"\x89PNG\r\n\x1A\n", "image/png"},
      {"GIF87a", "image/gif"},
      {"GIF89a", "image/gif"},
      {"BM1234\0\0\0\0"s, "image/bmp"},
      {"BM1234 text", "text/plain"},
      {"II*\0"s, "image/tiff"},
      {"MM\0*"s, "image/tiff"},
      {"RIFF1234WEBP", "image/webp"},
      {"RIFF1234WAVE", "audio/x-wav"},
      {"RIFF1234", "text/plain"},
      {"\0\0\1\0\1\0\x10\x10\0\0"s, "image/x-icon"},
      {"\0\0\0\x18"
       "ftypheic"s,
       "image/heic"},
      {"\0\0\0\x18"
       "ftypavif"s,
       "image/avif"},
      {"\0\0\0\x18"
       "ftypM4A "s,
       "audio/mp4"},
      {"\0\0\0\x18"
       "ftypisom"s,
       "video/mp4"},
      {"ID3\3"s, "audio/mpeg"},
      {"\xFF\xFB\x90\x64", "audio/mpeg"},
      {"\xFF\xFB\xF0\x80", unknown},
      {"OggS", "audio/ogg"},
      {".snd", "audio/basic"},
      {"FORM1234AIFF", "audio/x-aiff"},
      {"FORM1234AIFC", "audio/x-aiff"},
      {"1234ftyphevc", "image/heic"},
      {"1234ftypmif1", "image/heic"},
      {"1234ftypavis", "image/avif"},
      {"1234ftypM4B ", "audio/mp4"},
      {"<HTML>", "text/html"},
      {"<!doctype svg>", "image/svg+xml"},
      {"\xFE\xFF\0a"s, "text/plain"},
      {"fLaC", "audio/flac"},
      {"%PDF-1.4", "application/pdf"},
      {"PK\3\4", "application/zip"},
      {"\x1F\x8B\x08", "application/gzip"},
      {"{\\rtf1", "text/rtf"},
      {"-----BEGIN PGP PUBLIC KEY BLOCK-----", keys},
      {"-----BEGIN PGP PRIVATE KEY BLOCK-----", keys},
      {"\x98\x33\4"
       "1234\x16"
       "12345678",
       keys},  // an old packet, version 4
      {"\x99\1\0\3"
       "123412\1"
       "12345678"s,
       keys},  // version 3, longer
      {"\xC6\xC0\1\4"
       "1234\x16"
       "12345678",
       keys},  // a new packet
      {"\x98\x33\4"
       "1234\x1F"
       "12345678",
       unknown},  // no such algorithm
      {"\x90\x33\4"
       "1234\x16"
       "12345678",
       unknown},  // no key
      {"\x98\x33\4", unknown},
      {"\x30\x82\2\0\x30\x82\1\0"s, "application/pkix-cert"},
      {"\x30\x82\2\0\2\1\0\2"s, unknown},
      {"-----BEGIN CERTIFICATE-----", "application/x-pem-file"},
      {"\xEF\xBB\xBF\r\n Begin:VCard\r\n", "text/vcard"},
      {"BEGIN:VCALENDAR", "text/calendar"},
      {"<!DOCTYPE HTML>", "text/html"},
      {"<svg xmlns", "image/svg+xml"},
      {"<?xml version='1.0'?>\n<svg>", "image/svg+xml"},
      {"<?xml version='1.0'?>\n<a>", "text/xml"},
      {"\xFF\xFE"
       "a\0"s,
       "text/plain"},
      {"na\xC3\xAFve \xE2\x80\x9C", "text/plain"},
      {"na\xEFve", "text/plain"},
      {"na\xEFve \x93", unknown},
      {std::string(9000, '\n'), "text/plain"},
      {std::string(4095, 'a') + "\xE2\x80\x9C" + nul, "text/plain"},  // cut between two bytes
      {"a" + nul, unknown},
      {"", unknown},
  };
  // What a file of a type is usually called.
  const std::map<std::string, std::string> extensions = {{"image/jpeg", ".jpg"},
                                                         {"image/png", ".png"},
                                                         {"image/gif", ".gif"},
                                                         {"image/bmp", ".bmp"},
                                                         {"image/tiff", ".tif"},
                                                         {"image/webp", ".webp"},
                                                         {"image/x-icon", ".ico"},
                                                         {"image/heic", ".heic"},
                                                         {"image/avif", ".avif"},
                                                         {"image/svg+xml", ".svg"},
                                                         {"audio/mp4", ".m4a"},
                                                         {"video/mp4", ".mp4"},
                                                         {"audio/mpeg", ".mp3"},
                                                         {"audio/ogg", ".ogg"},
                                                         {"audio/basic", ".au"},
                                                         {"audio/x-aiff", ".aiff"},
                                                         {"audio/x-wav", ".wav"},
                                                         {"audio/flac", ".flac"},
                                                         {"application/pdf", ".pdf"},
                                                         {"application/zip", ".zip"},
                                                         {"application/gzip", ".gz"},
                                                         {"text/rtf", ".rtf"},
                                                         {"text/vcard", ".vcf"},
                                                         {"text/calendar", ".ics"},
                                                         {"text/html", ".html"},
                                                         {"text/xml", ".xml"},
                                                         {"text/plain", ".txt"},
                                                         {keys, ".asc .pgp"},
                                                         {unknown, ".bin"},
                                                         {"application/pkix-cert", ".der"},
                                                         {"application/x-pem-file", ".pem"}};
  for (const auto &[content, mime] : cases) {
    const ContentType type = guessContentType(content);
    EXPECT_EQ(type.mime, mime) << content.substr(0, 40);
    const std::string usual(type.extensions.substr(0, type.extensions.find(' ')));
    EXPECT_NE((extensions.at(mime) + ' ').find(usual + ' '), std::string::npos) << mime << ": " << usual;
    for (size_t size = 0; size < std::min<size_t>(content.size(), 20); ++size) {
      guessContentType(std::string(content, 0, size));  // reads nothing behind its end
    }
  }
}

// A folder of its own, with what a test saves in it.
struct Folder {
  Folder() { EXPECT_NE(mkdtemp(path.data()), nullptr); }
  ~Folder() { std::filesystem::remove_all(path); }
  // Names and contents, in order.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto &entry : std::filesystem::directory_iterator(path)) {
      std::ifstream file(entry.path());
      all[entry.path().filename()] = {std::istreambuf_iterator<char>(file), {}};
    }
    return all;
  }
  std::string path = testing::TempDir() + "px-XXXXXX";
};

TEST(Host, NamesThatAreTakenOrRefused) {
  const Folder folder;
  SaveDirectory directory(folder.path);
  const std::string refused(300, 'n');
  for (const auto &[name, given] :
       std::vector<std::pair<std::string, std::string>>{{"a.x", "a.x"},
                                                        {"a.x", "a-2.x"},
                                                        {"a-3.x", "a-3.x"},
                                                        {"a.x", "a-4.x"},
                                                        {"", "neutral.x"},
                                                        {refused, "neutral-2.x"},
                                                        {"no/folder.x", "neutral-3.x"}}) {
    directory.begin();
    directory.write("1", 1);
    EXPECT_EQ(directory.commit(name, "neutral.x", ".x"), given);
  }
  std::string last;
  for (int i = 0; i < 300; ++i) {
    directory.begin();
    last = directory.commit("same.x", "neutral.x", ".x");
  }
  EXPECT_EQ(last, "same-300.x");
  directory.begin();
  EXPECT_THROW(directory.commit(refused, refused, ""), std::system_error);
  directory.abandon();
  EXPECT_EQ(folder.files().size(), 307U);
}

// The title gives the name where it has one; the content has a say in the extension.
TEST(Host, NamesOfExtractedFiles) {
  const std::string png = "\x89PNG\r\n\x1A\n", jpeg = "\xFF\xD8\xFF", text = "text", zip = "PK\3\4";
  const struct {
    std::string title, content, name;
  } cases[] = {
      {"", png, "1-attachment-1.png"},
      {"", text, "1-attachment-1.txt"},
      {"", "\xFF\1\2", "1-attachment-1.bin"},
      {"a.png", png, "a.png"},
      {"a.PNG", png, "a.PNG"},
      {"a.exe", png, "a.exe.png"},
      {"a", png, "a.png"},
      {"a.", png, "a.png"},
      {"a.jpeg", jpeg, "a.jpeg"},
      {"a.docx", zip, "a.docx"},
      {"a.csv", text, "a.csv"},
      {"a.b c", text, "a.b c.txt"},
      {"a.toolongextension", text, "a.toolongextension.txt"},
      {".png", png, "1-attachment-1.png"},
      {"../b.png", png, "b.png"},
  };
  for (const auto &c : cases) {
    std::string base64(BASE64_ENCODE_RAW_LENGTH(c.content.size()), ' ');
    base64_encode_raw(base64.data(), c.content.size(),
                      reinterpret_cast<const uint8_t *>(c.content.data()));
    const std::string title = c.title.empty() ? "" : ";X-FILENAME=\"" + c.title + '"';
    const std::string file = "BEGIN:VCALENDAR\nATTACH;VALUE=BINARY;ENCODING=BASE64" + title + ":" +
                             base64 + "\n\nEND:VCALENDAR\n";
    const Folder folder;
    std::string name;
    ObjectExtraction::Target target{SaveDirectory(folder.path), {}, {}};
    ObjectExtraction extraction(
        "cards", &target, [] {}, [&name](const SavedObject &saved) { name = saved.name; });
    MemoryIo io(file);
    readFile(
        filter(), &io, Reading::Viewed, [](uint64_t, const std::string &) {}, &extraction);
    EXPECT_EQ(name, c.name) << c.title;
    EXPECT_EQ(folder.files()[c.name], c.content) << c.title;
  }
}

// An output that throws at any call gets no other, and who drives the filter gets what was thrown.
TEST(Host, OutputThatThrows) {
  struct Enough {};
  constexpr std::string_view card =
      "BEGIN:VCARD\nN:Doe;Ann\nPHOTO;BASE64:\n QUJD\n\nEND:VCARD\nBEGIN:VCARD\nX:1\nEND:VCARD\n";
  const size_t all = runOnce(card, VcardFormatVcard).trace.size();
  for (size_t n = 1; n <= all + 1; ++n) {
    size_t calls = 0;
    TraceWriter writer([&](std::string_view) {
      if (++calls == n) throw Enough();
    });
    MemoryIo io(card);
    CardRun run(filter(), &io, &writer);
    ASSERT_EQ(run.open(VcardFormatVcard), VcardOpenGood);
    bool thrown = false;
    try {
      run.readAll();
    } catch (const Enough &) {
      thrown = true;
    }
    EXPECT_EQ(thrown, n <= all) << n;
    EXPECT_EQ(calls, std::min(n, all)) << n;
  }
}

// Whichever read fails, what stands in the folder is whole.
TEST(Host, NoHalfObjects) {
  std::string card = "BEGIN:VCARD\nPHOTO;BASE64:\n";
  for (int i = 0; i < 3000; ++i) card += " QUJD\n";
  card += "\nKEY;BASE64:\n QUJD\n\nEND:VCARD\n";
  const std::map<std::string, size_t> whole = {{"1-photo-1.txt", 9000}, {"1-key-1.txt", 3}};
  bool failed = true;
  for (uint32_t n = 2; failed || n % 2 == 1; ++n) {
    const Reading reading = n % 2 == 0 ? Reading::Raw : Reading::Viewed;
    const Folder folder;
    std::vector<std::string> log;
    MemoryIo io(card, {.failAt = n / 2, .log = &log});
    const auto hasFailed = [&log] {
      return std::any_of(log.begin(), log.end(), [](auto &l) { return l.ends_with("failed"); });
    };
    const auto check = [&] {
      if (hasFailed()) throw std::runtime_error("reason");
    };
    try {
      ObjectExtraction::Target target{SaveDirectory(folder.path), {}, {}};
      ObjectExtraction extraction("card", &target, check, [](const SavedObject &) {});
      readFile(
          filter(), &io, reading, [](uint64_t, const std::string &) {}, &extraction);
    } catch (const std::runtime_error &) {
    }
    failed = hasFailed();
    const auto files = folder.files();
    EXPECT_TRUE(failed || files.size() == whole.size());
    for (const auto &[name, content] : files) {
      ASSERT_TRUE(whole.contains(name)) << name;
      EXPECT_EQ(content.size(), whole.at(name)) << n;
    }
  }
}

TEST(Host, OutputThatWouldBlock) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  const FileDescriptor from(ends[0]), to(ends[1]);
  const std::string bytes(1000000, 'x');
  std::thread writer([&] {
    FileWriter out(ends[1]);
    EXPECT_NO_THROW((out.write(bytes), out.flush()));
  });
  std::string got;
  char buffer[4096];
  for (int idle = 0; got.size() < bytes.size() && idle < 5000; ++idle) {
    const ssize_t count = read(ends[0], buffer, sizeof buffer);
    if (count > 0) got.append(buffer, size_t(count)), idle = 0;
    if (count < 0) usleep(1000);
  }
  writer.join();
  EXPECT_TRUE(got == bytes);
}

std::string failureOf(const FileIo &io) {
  try {
    io.check();
  } catch (const std::runtime_error &error) {
    return error.what();
  }
  return "";
}

// What goes wrong is a failure that a program can see: a read past the largest input, and a file
// that isn't what it was any more. One that has only got another name is.
TEST(Host, FilesThatAreNotReadToTheirEnd) {
  const auto become = [](uint64_t size) {
    return [=](int file) { return ftruncate(file, off_t(size)); };
  };
  const auto nothing = [](int) { return 0; };
  const struct {
    uint64_t size, from;
    std::function<int(int)> change;  // behind a first read
    std::string failure;
  } cases[] = {
      {LargestInput, LargestInput - 2, nothing, ""},
      {LargestInput, LargestInput - 2, become(LargestInput + 1), "File too large"},
      {0, 0, nothing, ""},
      {100, 98, become(99), "cut short while it was read"},
      {100, 98, become(101), "changed while it was read"},
      {100, 98, [](int file) { return pwrite(file, "B", 1, 0) - 1; }, "changed while it was read"},
      {100, 98, [](int file) { return fchmod(file, 0600); }, ""},
  };
  for (const auto &c : cases) {
    FileDescriptor file(memfd_create("px", 0));
    const int number = file.number();
    ASSERT_EQ(ftruncate(number, off_t(c.size)), 0);
    const timespec longAgo[2] = {};
    ASSERT_EQ(futimens(number, longAgo), 0);
    FileIo io(std::move(file));
    char buffer[8];
    uint32_t count = 0;
    EXPECT_EQ(io.Seek64(&io, 0, int64_t(c.from)), 0);
    EXPECT_EQ(io.Read(&io, buffer, 8, &count), 0);
    EXPECT_EQ(count, c.size - c.from);
    ASSERT_EQ(c.change(number), 0);
    EXPECT_EQ(io.Read(&io, buffer, 8, &count) != 0, !c.failure.empty()) << c.failure;
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(failureOf(io), c.failure);
  }
  FileDescriptor tooLarge(memfd_create("px", 0));
  ASSERT_EQ(ftruncate(tooLarge.number(), off_t(LargestInput) + 1), 0);
  EXPECT_THROW(FileIo(std::move(tooLarge)), std::system_error);
}

}  // namespace
}  // namespace px::test
