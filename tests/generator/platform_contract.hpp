// The platform seam's contract: what the core may take for granted of every
// platform's files.  Each platform's tests instantiate it with their kinds of
// platform (INSTANTIATE_TYPED_TEST_SUITE_P): a Kind gives platform(), name(file),
// addFile(file, bytes, readOnly), addDirectory(file) and contents(file), the last
// "(none)" for a missing file.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/core/platform.hpp"

namespace quillet {

// Checks a platform's file calls from both sides: a test lays files out through kind_, works on
// them through platform() and its handles, and compares the bytes kind_.contents() finds
// afterwards. The helpers that open, create, write, read, seek and close expect success and report
// a failure without stopping the test; a test that wants an error number calls the platform
// directly. Paths for the platform go through name(), while kind_ takes the bare file name.
// googletest builds a new fixture for each test, so kind_ starts afresh every time.
template <typename Kind>
class PlatformContract : public ::testing::Test {
 protected:
  Platform& platform() { return kind_.platform(); }
  std::string name(const std::string& file) const { return kind_.name(file); }

  // A failed open is reported but still returns, with the handle at 0 unless the platform changed
  // it.
  FileHandle open(const std::string& file, OpenAccess access) {
    FileHandle handle = 0;
    EXPECT_EQ(platform().open(name(file).c_str(), access, handle), dos_error::None) << file;
    return handle;
  }
  FileHandle create(const std::string& file) {
    FileHandle handle = 0;
    EXPECT_EQ(platform().create(name(file).c_str(), handle), dos_error::None) << file;
    return handle;
  }
  // The length goes to the platform as 16 bits, so bytes may hold at most 65535 characters; a
  // longer string would have its length cut, and the comparison with the full size would fail.
  void write(FileHandle handle, const std::string& bytes) {
    uint16_t written = 0;
    EXPECT_EQ(platform().write(handle, reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint16_t>(bytes.size()), written),
              dos_error::None);
    EXPECT_EQ(written, bytes.size());
  }
  // Reads with blocks of up to count bytes until a read gives nothing.
  std::string readAll(FileHandle handle, uint16_t count = 7) {
    std::string bytes;
    std::vector<uint8_t> buffer(count);
    for (;;) {
      // Set to 0 on each pass, so a failing read that leaves it alone ends the loop instead of
      // repeating. A short read does not end it: ten bytes read by fours come as 4, 4, 2 and then
      // 0.
      uint16_t got = 0;
      EXPECT_EQ(platform().read(handle, buffer.data(), count, got), dos_error::None);
      EXPECT_LE(got, count);
      if (got == 0) return bytes;
      bytes.append(buffer.begin(), buffer.begin() + got);
    }
  }
  void seek(FileHandle handle, uint32_t offset) {
    EXPECT_EQ(platform().seekFromStart(handle, offset), dos_error::None);
  }
  void close(FileHandle handle) { EXPECT_EQ(platform().close(handle), dos_error::None); }

  Kind kind_;
};

TYPED_TEST_SUITE_P(PlatformContract);

TYPED_TEST_P(PlatformContract, Create_WriteAndClose_TheFileHoldsTheBytes) {
  const FileHandle out = this->create("NEW.com");
  this->write(out, "hello");
  // The second write must go on at offset 5, where the first ended, for 305 bytes in all.
  this->write(out, std::string(300, 'x'));
  this->close(out);
  EXPECT_EQ(this->kind_.contents("NEW.com"), "hello" + std::string(300, 'x'));
}

TYPED_TEST_P(PlatformContract, CreateOverAnExistingFile_EmptiesIt) {
  // Longer than what replaces it: if create kept the old bytes, 4997 of them would follow "new".
  this->kind_.addFile("OLD.com", std::string(5000, 'o'));
  const FileHandle out = this->create("OLD.com");
  this->write(out, "new");
  this->close(out);
  EXPECT_EQ(this->kind_.contents("OLD.com"), "new");
}

TYPED_TEST_P(PlatformContract, ReadInBlocks_GivesEveryByteThenNothing) {
  // These 135 bytes, read in blocks of 128, come as 128, then 7, then nothing. CR and LF must come
  // back as two bytes, untranslated.
  const std::string text = std::string(130, 'a') + "\r\nend";
  this->kind_.addFile("in.txt", text);
  const FileHandle in = this->open("in.txt", OpenAccess::Read);
  EXPECT_EQ(this->readAll(in, 128), text);
  // Reading on at the end of the file must keep giving 0 bytes without an error.
  EXPECT_EQ(this->readAll(in), "");
}

TYPED_TEST_P(PlatformContract, SeekThenRead_ReadsFromTheOffset) {
  this->kind_.addFile("in.txt", "0123456789");
  const FileHandle in = this->open("in.txt", OpenAccess::Read);
  EXPECT_EQ(this->readAll(in, 4), "0123456789");
  this->seek(in, 6);
  EXPECT_EQ(this->readAll(in, 2), "6789");
  // The reads before this have met the end of the file; seeking back must make its bytes readable
  // again.
  this->seek(in, 0);
  EXPECT_EQ(this->readAll(in, 3), "0123456789");
}

// The core writes the fields through a reopened file, after a seek.
TYPED_TEST_P(PlatformContract, ReopenReadWrite_SeekAndWrite_ChangesOnlyThoseBytes) {
  const FileHandle out = this->create("OUT.com");
  this->write(out, "abcdefghij");
  this->close(out);
  // Opening for ReadWrite must keep the bytes already there, where create would empty the file.
  const FileHandle again = this->open("OUT.com", OpenAccess::ReadWrite);
  this->seek(again, 3);
  this->write(again, "XY");
  this->seek(again, 8);
  this->write(again, "Z");
  this->close(again);
  EXPECT_EQ(this->kind_.contents("OUT.com"), "abcXYfghZj");
}

// Everything written before a seek lands where it was written, wherever the
// platform holds written bytes for a while.
TYPED_TEST_P(PlatformContract, SeekOnTheCreatedFile_WritesBeforeItStayWhereTheyWereWritten) {
  const FileHandle out = this->create("OUT.com");
  this->write(out, "abcdef");
  this->seek(out, 2);
  this->write(out, "Z");
  // Offset 6 is the end of the six bytes written so far, so "gh" extends the file, while "Z" has
  // replaced the "c" at offset 2.
  this->seek(out, 6);
  this->write(out, "gh");
  this->close(out);
  EXPECT_EQ(this->kind_.contents("OUT.com"), "abZdefgh");
}

TYPED_TEST_P(PlatformContract, CreatedFile_ReopenedForReading_HoldsEveryByteWritten) {
  const FileHandle out = this->create("OUT.com");
  this->write(out, std::string(1000, 'w'));
  this->close(out);
  const FileHandle in = this->open("OUT.com", OpenAccess::Read);
  // Seven full blocks of 128 and one of 104 make up the 1000 bytes.
  EXPECT_EQ(this->readAll(in, 128), std::string(1000, 'w'));
}

TYPED_TEST_P(PlatformContract, IsSameFile_TheFileItselfOnly) {
  this->kind_.addFile("in.txt", "x");
  // Holds the same byte as in.txt, so a platform that compared contents instead of identity would
  // fail here.
  this->kind_.addFile("other.txt", "x");
  const FileHandle in = this->open("in.txt", OpenAccess::Read);
  EXPECT_TRUE(this->platform().isSameFile(in, this->name("in.txt").c_str()));
  EXPECT_FALSE(this->platform().isSameFile(in, this->name("other.txt").c_str()));
  EXPECT_FALSE(this->platform().isSameFile(in, this->name("missing.txt").c_str()));
}

TYPED_TEST_P(PlatformContract, Errors_AreDosNumbers) {
  this->kind_.addFile("in.txt", "x");
  this->kind_.addFile("LOCKED.com", "keep", /*readOnly=*/true);
  this->kind_.addDirectory("DIR.com");
  Platform& platform = this->platform();
  FileHandle handle = 0;
  EXPECT_EQ(platform.open(this->name("missing.txt").c_str(), OpenAccess::Read, handle),
            dos_error::FileNotFound);
  EXPECT_EQ(platform.open(this->name("DIR.com").c_str(), OpenAccess::Read, handle),
            dos_error::AccessDenied);
  EXPECT_EQ(platform.create(this->name("DIR.com").c_str(), handle), dos_error::AccessDenied);
  EXPECT_EQ(platform.create(this->name("LOCKED.com").c_str(), handle), dos_error::AccessDenied);
  EXPECT_EQ(platform.open(this->name("LOCKED.com").c_str(), OpenAccess::ReadWrite, handle),
            dos_error::AccessDenied);
  // Neither the refused create nor the refused open may have emptied the file.
  EXPECT_EQ(this->kind_.contents("LOCKED.com"), "keep");

  const FileHandle in = this->open("in.txt", OpenAccess::Read);
  const uint8_t byte = 'y';
  // Starts at a value other than 0 to show that the refused write itself sets the count to 0.
  uint16_t count = 9;
  EXPECT_EQ(platform.write(in, &byte, 1, count), dos_error::AccessDenied);
  EXPECT_EQ(count, 0);
  this->close(in);
  uint8_t buffer[4];
  // Nothing has been opened since the close, so the old handle cannot have come to stand for
  // another file.
  EXPECT_EQ(platform.read(in, buffer, sizeof buffer, count), dos_error::BadHandle);
  EXPECT_EQ(platform.close(in), dos_error::BadHandle);
  EXPECT_EQ(this->kind_.contents("in.txt"), "x");
}

// Each TYPED_TEST_P above must be named here as well; googletest reports one that is left out.
REGISTER_TYPED_TEST_SUITE_P(PlatformContract, Create_WriteAndClose_TheFileHoldsTheBytes,
                            CreateOverAnExistingFile_EmptiesIt,
                            ReadInBlocks_GivesEveryByteThenNothing, SeekThenRead_ReadsFromTheOffset,
                            ReopenReadWrite_SeekAndWrite_ChangesOnlyThoseBytes,
                            SeekOnTheCreatedFile_WritesBeforeItStayWhereTheyWereWritten,
                            CreatedFile_ReopenedForReading_HoldsEveryByteWritten,
                            IsSameFile_TheFileItselfOnly, Errors_AreDosNumbers);

}  // namespace quillet
