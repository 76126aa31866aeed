// The GMF stream: binary and text headers, checked reads, writes and seeks, and the indent.
#include "gi/GM_Stream.h"
#include "gi/giDebug.h"
#include "gi/giFileIO.h"

#include "tests/gi/GiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {
// Each call overwrites h.gmf in the same directory and returns its bytes, so the header can be
// compared byte for byte.
std::string WrittenHeader(const TempDir& dir, int mode, const char* comment, uint32_t type) {
    std::string path = dir / "h.gmf";
    GM_Stream s;
    EXPECT_EQ(s.OpenWrite(path.c_str(), mode), 1);
    EXPECT_EQ(s.WriteHeader(comment, type), 1);
    s.Close();
    return ReadTextFile(path);
}

// A stream opened on the given bytes.
void OpenOn(GM_Stream& s, const TempDir& dir, const std::string& bytes) {
    // The file is always in.gmf, overwritten on each call, so one directory serves every case of a
    // test.
    std::string path = dir / "in.gmf";
    WriteTextFile(path, bytes);
    ASSERT_EQ(s.OpenRead(path.c_str(), GM_STREAM_BINARY), 1);
}
} // namespace

TEST(GM_Stream, BinaryHeaderBytesAndRoundTrip) {
    TempDir dir;
    std::string plain = WrittenHeader(dir, GM_STREAM_BINARY, nullptr, GM_MODEL_HAZARD);
    // The binary layout is "GMI", version 3, the model type, a zero comment length when there is
    // no comment, then the stored size. That size is 15 for these 19 bytes and 18 for the 22 bytes
    // with "hi", four less than the header each time.
    EXPECT_EQ(plain, GmfBytes().Raw("GMI").U32(3).U32(4).U32(0).U32(15).b);
    std::string hi = WrittenHeader(dir, GM_STREAM_BINARY, "hi", GM_MODEL_BASIC);
    EXPECT_EQ(hi, GmfBytes().Raw("GMI").U32(3).U32(1).Str("hi").U32(18).b);

    GM_Stream s;
    OpenOn(s, dir, hi + "rest");
    ASSERT_EQ(s.ReadBinaryHeader(), 1);
    EXPECT_STREQ(s.Comment(), "hi");
    // The length of 3 counts the terminating zero of "hi", and after the 22 header bytes the four
    // of "rest" remain.
    EXPECT_EQ(s.CommentLength(), 3u);
    EXPECT_EQ(s.HeaderSize(), 18u);
    EXPECT_EQ(s.Position(), 22u);
    EXPECT_EQ(s.Tell(), 22);
    EXPECT_EQ(s.Remaining(), 4u);
}

TEST(GM_Stream, BinaryHeaderVersionsAndRefusals) {
    TempDir dir;
    {
        GM_Stream s;
        // 3 + 4 + 8 + 4 = 19 bytes: magic, version, "abc" with its length and zero, and the size.
        // There is no model-type word, so the type defaults to basic.
        OpenOn(s, dir, GmfBytes().Raw("GMI").U32(1).Str("abc").U32(999).b);
        ASSERT_EQ(s.ReadBinaryHeader(), 1);
        EXPECT_EQ(s.ModelType(), GM_MODEL_BASIC) << "version 1 has no model type";
        EXPECT_EQ(s.Position(), 15u + 4u);
        EXPECT_EQ(s.HeaderSize(), 999u) << "stored, never checked";
    }
    {
        GM_Stream s;
        OpenOn(s, dir, GmfBytes().Raw("GMI").U32(0).U32(0).U32(11).b);
        EXPECT_EQ(s.ReadBinaryHeader(), 1) << "version 0 is accepted";
        EXPECT_EQ(s.Comment(), nullptr);
    }
    // In turn: a version above 3, the text magic in a binary read, a file ending in the version's
    // first byte, a huge comment length, and a comment of 8 bytes with only 5 left.
    for (const std::string& bad :
         {GmfBytes().Raw("GMI").U32(4).U32(1).U32(0).U32(15).b,
          GmfBytes().Raw("GMA").U32(3).U32(1).U32(0).U32(15).b, std::string("GMI\3"),
          // A comment length far beyond the file is refused before anything is allocated.
          GmfBytes().Raw("GMI").U32(3).U32(1).U32(0xFFFFFFFF).U32(15).b,
          GmfBytes().Raw("GMI").U32(3).U32(1).U32(8).Raw("short").b}) {
        GM_Stream s;
        OpenOn(s, dir, bad);
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.ReadBinaryHeader(), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Error Reading Binary Header"),
                  std::string::npos);
        EXPECT_TRUE(s.IsOpen()) << "the caller closes the stream";
    }
    GM_Stream closed;
    // A stream that was never opened reads no header.
    EXPECT_EQ(closed.ReadBinaryHeader(), 0);
}

TEST(GM_Stream, TextHeaderLines) {
    TempDir dir;
    EXPECT_EQ(WrittenHeader(dir, GM_STREAM_TEXT, "made by hand", GM_MODEL_ARENA),
              "GMA\n*TOLVANE_ASCIIEXPORT\t3\n*MODEL_TYPE\tArena\n*COMMENT\tmade by hand\n");
    // Types 0 and 5 both leave out the model-type line, and a null comment leaves out the comment
    // line.
    EXPECT_EQ(WrittenHeader(dir, GM_STREAM_TEXT, nullptr, 0), "GMA\n*TOLVANE_ASCIIEXPORT\t3\n");
    EXPECT_EQ(WrittenHeader(dir, GM_STREAM_TEXT, nullptr, 5), "GMA\n*TOLVANE_ASCIIEXPORT\t3\n");
    GM_Stream s;
    // Writing a header needs an open file, an empty name opens nothing, and modes other than
    // binary and text are refused.
    EXPECT_EQ(s.WriteHeader("x", 1), 0) << "no file";
    EXPECT_EQ(s.OpenWrite("", 0), 0);
    EXPECT_EQ(s.OpenRead((dir / "h.gmf").c_str(), 2), 0) << "no third mode";
}

TEST(GM_Stream, ARefusedModeLeavesTheOpenStreamAsItWas) {
    TempDir dir;
    GM_Stream s;
    const std::string first = dir / "first.gmf";
    ASSERT_EQ(s.OpenWrite(first.c_str(), GM_STREAM_BINARY), 1);
    // The mode is checked before anything of the open stream is touched, so its file, name and
    // mode stay as they were.
    EXPECT_EQ(s.OpenRead((dir / "other.gmf").c_str(), 7), 0);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.FileName(), first) << "the open file would be reported under another name";
    EXPECT_EQ(s.Mode(), GM_STREAM_BINARY);
}

TEST(GM_Stream, IndentAndPrintf) {
    TempDir dir;
    GM_Stream s;
    EXPECT_EQ(s.Printf("%s", "x"), 0) << "no file";
    // Going out at level 0 stays at 0, going in stops at 255, and the string holds one tab per
    // level.
    s.IndentOut();
    EXPECT_EQ(s.IndentLevel(), 0);
    for (int i = 0; i < 300; ++i)
        s.IndentIn();
    EXPECT_EQ(s.IndentLevel(), 255);
    EXPECT_EQ(std::string(s.IndentString()), std::string(255, '\t'));
    for (int i = 0; i < 252; ++i)
        s.IndentOut();
    EXPECT_STREQ(s.IndentString(), "\t\t\t");

    std::string path = dir / "t.gma";
    ASSERT_EQ(s.OpenWrite(path.c_str(), GM_STREAM_TEXT), 1);
    EXPECT_EQ(s.Printf("%s", std::string(600, 'y').c_str()), 1);
    EXPECT_EQ(s.Printf(nullptr), 0);
    s.Close();
    // The file holds no tabs although the level is 3, because Printf writes only its own formatted
    // text.
    EXPECT_EQ(ReadTextFile(path), std::string(511, 'y')) << "a long line is cut to 511 bytes";
}

TEST(GM_Stream, ReadsAtTheEndAndSeeks) {
    TempDir dir;
    GM_Stream s;
    uint32_t v = 0;
    EXPECT_EQ(s.Read(&v, 4, 1), 0) << "no file";
    // Six bytes: the word 7 followed by "ab".
    OpenOn(s, dir, GmfBytes().U32(7).Raw("ab").b);
    ASSERT_EQ(s.Read(&v, 4, 1), 1);
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(s.Remaining(), 2u);
    // Read allows a short count at the end, but ReadExact refuses unless all four bytes are there.
    EXPECT_EQ(s.ReadExact(&v, 4, 1), 0) << "two bytes cannot make a word";
    ASSERT_EQ(s.Seek(4, SEEK_SET), 1);
    EXPECT_EQ(s.Read(&v, 4, 1), 1) << "a short read at the end is no error";
    EXPECT_TRUE(s.AtEnd());
    // 12 is three requests of four bytes each: the first read, the refused ReadExact and this
    // read. The seek did not reset the count.
    EXPECT_EQ(s.Position(), 12u) << "the position grows by the amount asked, read or not";

    ASSERT_EQ(s.Seek(1000, SEEK_SET), 1) << "a seek past the end is harmless";
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_EQ(s.ReadExact(&v, 4, 1), 0);
    EXPECT_TRUE(s.AtEnd());
    // SIZE_MAX times 2 overflows size_t, so the request is refused before any read.
    EXPECT_EQ(s.ReadExact(&v, SIZE_MAX, 2), 0) << "a byte count that overflows is refused";
}

TEST(GM_Stream, WriteFailuresReportOnceAndFail) {
    TempDir dir;
    // The counters are reset so that the asked and shown counts below belong to this test alone.
    giMessageBoxReset();
    GM_Stream ro;
    WriteTextFile(dir / "in.gmf", "x");
    ASSERT_EQ(ro.OpenRead((dir / "in.gmf").c_str(), GM_STREAM_BINARY), 1);
    uint32_t v = 1;
    testing::internal::CaptureStderr();
    // A stream opened to read refuses writes, and the two failures ask for the box twice but show
    // it once.
    EXPECT_EQ(ro.Write(&v, 4, 1), 0);
    EXPECT_EQ(ro.Write(&v, 4, 1), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error Writing Data"), std::string::npos);
    EXPECT_EQ(err.find("Error Writing Data"), err.rfind("Error Writing Data"))
        << "one box per text and run, however often it fails";
    EXPECT_EQ(giMessageBoxAsked(), 2);
    EXPECT_EQ(giMessageBoxShown(), 1);

    GM_Stream full;
    // /dev/full opens but refuses data, so a 65536-byte write reports failure.
    ASSERT_EQ(full.OpenWrite("/dev/full", GM_STREAM_BINARY), 1);
    std::string big(1 << 16, 'z');
    EXPECT_EQ(full.Write(big.data(), 1, big.size()), 0) << "a full device fails the write";

    GM_Stream none;
    // A directory that does not exist fails the open, and the stream then refuses writes and
    // seeks.
    EXPECT_EQ(none.OpenWrite((dir / "no/such/x.gmf").c_str(), GM_STREAM_BINARY), 0);
    EXPECT_EQ(none.Write(&v, 4, 1), 0);
    EXPECT_EQ(none.Seek(0, SEEK_SET), 0);
}

TEST(GM_Stream, OpenRecordsTheFileWhenTracking) {
    TempDir dir;
    // The shared file io is dropped so that the one set up here is the one the opening stream
    // reports to.
    DropSharedFileIO();
    giFileIO io;
    io.Init("", "", "", ".\\", false, true);
    std::string path = dir / "m.gmf";
    GM_Stream s;
    ASSERT_EQ(s.OpenWrite(path.c_str(), GM_STREAM_BINARY), 1);
    EXPECT_EQ(s.FileName(), path);
    EXPECT_EQ(io.ManagedFiles(), std::vector<std::string>{path});
}

// A named pipe put in place of a model is refused at once: opening it to read would wait for a
// writer that never comes, and the game with it.
TEST(GM_Stream, APipeInPlaceOfAModelIsRefusedNotWaitedOn) {
    TempDir dir;
    const std::string pipe = dir / "Adult.gmf";
    // A FIFO at a model's name is refused in both modes, and the same stream then opens a regular
    // three-byte file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    GM_Stream s;
    EXPECT_EQ(s.OpenRead(pipe.c_str(), GM_STREAM_BINARY), 0);
    EXPECT_EQ(s.OpenRead(pipe.c_str(), GM_STREAM_TEXT), 0);
    OpenOn(s, dir, "GMI");
    EXPECT_EQ(s.Remaining(), 3u) << "a regular file still opens";
}
