#include "host/saving/content_type.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/reading/character_decoder.h"

namespace px {
namespace {

using namespace std::string_view_literals;

constexpr size_t kMostBytes = 4096;

constexpr ContentType kUnknown = {"application/octet-stream", ".bin", true};
constexpr ContentType kPlainText = {"text/plain", ".txt", true};
constexpr ContentType kGif = {"image/gif", ".gif", false};
constexpr ContentType kTiff = {"image/tiff", ".tif .tiff", false};
constexpr ContentType kHeif = {"image/heic", ".heic .heif", false};
constexpr ContentType kAvif = {"image/avif", ".avif", false};
constexpr ContentType kSvg = {"image/svg+xml", ".svg", false};
constexpr ContentType kMpegAudio = {"audio/mpeg", ".mp3", false};
constexpr ContentType kMp4Audio = {"audio/mp4", ".m4a .m4b .mp4", false};
constexpr ContentType kAiff = {"audio/x-aiff", ".aiff .aif .aifc", false};
constexpr ContentType kArmouredKeys = {"application/pgp-keys", ".asc .pgp .gpg .key", false};
constexpr ContentType kBinaryKeys = {"application/pgp-keys", ".pgp .gpg .key .asc", false};
constexpr ContentType kCertificate = {"application/pkix-cert", ".der .cer .crt", false};

// A kind that begins with `head` and has `more` at `at`.
struct Mark {
  std::string_view head;
  size_t at;
  std::string_view more;
  ContentType type;
};

// The first that fits counts. Texts with marks of their own stand here too.
constexpr Mark kMarks[] = {
    {"\xFF\xD8\xFF", 0, "", {"image/jpeg", ".jpg .jpeg .jpe .jfif", false}},
    {"\x89PNG\r\n\x1A\n", 0, "", {"image/png", ".png", false}},
    {"GIF87a", 0, "", kGif},
    {"GIF89a", 0, "", kGif},
    {"BM", 6, "\0\0\0\0"sv, {"image/bmp", ".bmp .dib", false}},
    {"II*\0"sv, 0, "", kTiff},
    {"MM\0*"sv, 0, "", kTiff},
    {"RIFF", 8, "WEBP", {"image/webp", ".webp", false}},
    {"\0\0\1\0"sv, 9, "\0"sv, {"image/x-icon", ".ico", false}},
    {"", 4, "ftyphei", kHeif},
    {"", 4, "ftyphev", kHeif},
    {"", 4, "ftypmif1", kHeif},
    {"", 4, "ftypavif", kAvif},
    {"", 4, "ftypavis", kAvif},
    {"", 4, "ftypM4A", kMp4Audio},
    {"", 4, "ftypM4B", kMp4Audio},
    {"", 4, "ftyp", {"video/mp4", ".mp4 .m4v .m4a .mov .3gp", false}},
    {"RIFF", 8, "WAVE", {"audio/x-wav", ".wav", false}},
    {"ID3", 0, "", kMpegAudio},
    {"OggS", 0, "", {"audio/ogg", ".ogg .oga .opus", false}},
    {".snd", 0, "", {"audio/basic", ".au .snd", false}},
    {"FORM", 8, "AIFF", kAiff},
    {"FORM", 8, "AIFC", kAiff},
    {"fLaC", 0, "", {"audio/flac", ".flac", false}},
    {"%PDF-", 0, "", {"application/pdf", ".pdf", false}},
    {"PK\3\4", 0, "", {"application/zip", ".zip", true}},
    {"\x1F\x8B", 0, "", {"application/gzip", ".gz", true}},
    {"{\\rtf", 0, "", {"text/rtf", ".rtf", true}},
    {"-----BEGIN PGP PUBLIC KEY", 0, "", kArmouredKeys},
    {"-----BEGIN PGP PRIVATE KEY", 0, "", kArmouredKeys},
    {"-----BEGIN CERTIFICATE-----", 0, "", {"application/x-pem-file", ".pem .crt .cer", false}},
    {"\xFF\xFE", 0, "", kPlainText},  // UTF-16
    {"\xFE\xFF", 0, "", kPlainText},
};

// Text of a kind, which begins with a word in any case, behind white space.
struct TextMark {
  std::string_view word;  // in lower case
  ContentType type;
};

constexpr TextMark kTextMarks[] = {
    {"begin:vcard", {"text/vcard", ".vcf", true}},
    {"begin:vcalendar", {"text/calendar", ".ics", true}},
    {"<!doctype html", {"text/html", ".html", true}},
    {"<html", {"text/html", ".html", true}},
    {"<!doctype svg", kSvg},
    {"<svg", kSvg},
    {"<?xml", {"text/xml", ".xml", true}},
};

uint8_t byteAt(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

// A DER sequence, of 256 to 65535 bytes, that begins with a sequence.
bool isCertificate(std::string_view bytes) {
  if (bytes.size() < 8 || !bytes.starts_with("\x30\x82") || bytes.substr(4, 2) != "\x30\x82") {
    return false;
  }
  const int outer = byteAt(bytes, 2) << 8 | byteAt(bytes, 3);
  const int inner = byteAt(bytes, 6) << 8 | byteAt(bytes, 7);
  return inner + 4 < outer;
}

// A packet of a public or secret key, with a version and an algorithm that there are.
bool isBinaryKeys(std::string_view bytes) {
  if (bytes.size() < 16) return false;
  const uint8_t head = byteAt(bytes, 0), length = byteAt(bytes, 1);
  const bool modern = (head & 0xC0) == 0xC0;
  const int tag = modern ? head & 0x3F : head >> 2 & 0xF;
  if ((head & 0x80) == 0 || (tag != 5 && tag != 6)) return false;
  constexpr size_t lengthSizes[] = {1, 2, 4, 0};
  const size_t modernSize = length == 255 ? 5 : length >= 192 && length < 224 ? 2 : 1;
  const size_t body = 1 + (modern ? modernSize : lengthSizes[head & 3]);
  const uint8_t version = byteAt(bytes, body);
  const uint8_t algorithm = byteAt(bytes, body + (version < 4 ? 7 : 5));
  return 2 <= version && version <= 6 && 1 <= algorithm && algorithm <= 28;
}

// The head of a frame of layer II or III, with a bit rate and a sampling rate that there are.
bool isMpegFrame(std::string_view bytes) {
  if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF) return false;
  const int version = byteAt(bytes, 1) >> 3 & 3, layer = byteAt(bytes, 1) >> 1 & 3;
  const int bitRate = byteAt(bytes, 2) >> 4, samplingRate = byteAt(bytes, 2) >> 2 & 3;
  return byteAt(bytes, 1) >= 0xE0 && version != 1 && (layer == 1 || layer == 2) && bitRate != 0 &&
         bitRate != 15 && samplingRate != 3;
}

// No control characters but white space and escape; UTF-8, or a set of single bytes that has its
// letters above the other control characters.
bool isText(std::string_view bytes) {
  std::vector<uint16_t> codes;
  bool highControl = false;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    const bool white = c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\x1B';
    if ((byte < 0x20 && !white) || byte == 0x7F) return false;
    highControl |= 0x80 <= byte && byte < 0xA0;
    codes.push_back(byte);
  }
  // What is no UTF-8 is decoded to something else. `bytes` may end in the middle of a character.
  CharacterDecoder decoder;
  return !bytes.empty() && (!highControl || bytes.starts_with(decoder.decode(codes, true)));
}

ContentType guessText(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
  for (const TextMark &mark : kTextMarks) {
    const auto same = [](char a, char b) {
      return ('A' <= a && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    };
    const std::string_view head = text.substr(0, mark.word.size());
    if (!std::equal(head.begin(), head.end(), mark.word.begin(), mark.word.end(), same)) continue;
    const bool svg = mark.word == "<?xml" && text.find("<svg") != text.npos;
    return svg ? kSvg : mark.type;
  }
  return kPlainText;
}

}  // namespace

ContentType guessContentType(std::string_view start) {
  const std::string_view bytes = start.substr(0, kMostBytes);
  for (const Mark &mark : kMarks) {
    const bool more = bytes.size() >= mark.at && bytes.substr(mark.at).starts_with(mark.more);
    if (more && bytes.starts_with(mark.head)) return mark.type;
  }
  if (isCertificate(bytes)) return kCertificate;
  if (isBinaryKeys(bytes)) return kBinaryKeys;
  if (isMpegFrame(bytes)) return kMpegAudio;
  return isText(bytes) ? guessText(bytes) : kUnknown;
}

}  // namespace px
