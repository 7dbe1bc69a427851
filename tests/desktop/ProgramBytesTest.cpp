#include "desktop/ProgramBytes.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QResource>
#include <cstddef>
#include <vector>

namespace vq::desktop {
namespace {

// Bytes the program writes to as it runs, in a writable segment of its own file: let go, they
// would come back as the file holds them, not as written.
char written[64 * 1024] = {1};

// Only bytes read from a read-only segment of the program's file are let go, and whatever is let
// go reads the same afterwards; memory the program writes to is left as it is.
TEST(ProgramBytesTest, OnlyTheProgramsOwnReadOnlyBytesAreLetGoAndAllReadTheSameAfter) {
    const QResource street(QStringLiteral(":/pictures/street.bmp"));
    ASSERT_TRUE(street.isValid());
    ASSERT_EQ(street.compressionAlgorithm(), QResource::NoCompression);
    const auto* builtIn = reinterpret_cast<const char*>(street.data());
    const auto size = static_cast<std::size_t>(street.size());

    std::vector<char> heap(builtIn, builtIn + size);
    for (std::size_t i = 0; i < sizeof written; ++i) {
        written[i] = static_cast<char>(i * 7 + 3);
    }
    struct Case {
        const char* bytes;
        const char* at;
        std::size_t size;
        bool letGo;
    };
    for (const Case& c : {Case{"a built-in picture", builtIn, size, true},
                          Case{"a copy of it on the heap", heap.data(), heap.size(), false},
                          Case{"bytes the program wrote", written, sizeof written, false}}) {
        SCOPED_TRACE(c.bytes);
        const QByteArray before(c.at, static_cast<qsizetype>(c.size));
        const std::size_t released = releaseProgramBytes(c.at, c.size);
        if (c.letGo) {
            EXPECT_GT(released, 0U);
        } else {
            EXPECT_EQ(released, 0U);
        }
        EXPECT_TRUE(QByteArray::fromRawData(c.at, static_cast<qsizetype>(c.size)) == before)
            << "the bytes changed";
    }
    QFile file(QStringLiteral(VQ_ASSET_DIR "/builtin/street.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QByteArray::fromRawData(builtIn, static_cast<qsizetype>(size)) == file.readAll())
        << "the built-in picture no longer reads as its file";
}

}  // namespace
}  // namespace vq::desktop
