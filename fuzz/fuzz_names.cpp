// File names and the small text files beside the records, from any bytes.
// A name is kept as the bytes the system holds: its text must turn back
// into exactly those bytes, so that the folder's listing and the reader
// name the same file. counted.txt, pay.ini, tax.ini and the arrangements
// file are read from whatever a sync client or an editor left: no input may
// crash or hang their readers, and the choices of counted.txt must read back
// as they were written.

#include "countedfiles.h"
#include "fuzzcheck.h"
#include "holidaycalendar.h"
#include "nativename.h"
#include "paysettings.h"
#include "taxsettings.h"
#include "yearini.h"

#include <cstddef>
#include <cstdint>

namespace {

void checkName(const QByteArray &bytes)
{
    // The system takes no NUL in a name.
    const QByteArray name = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    const QString path = pathFromNative(name);
    require(nativePath(path) == name, "a name turns back into its bytes");
    require(displayPath(path).size() == path.size(), "a shown name keeps its length");
    require(hasUndecodedBytes(path) || QString::fromUtf8(name).toUtf8() == name ||
                name.startsWith("\xef\xbb\xbf"),
            "a name without undecoded bytes is UTF-8");
}

void checkCounted(const QByteArray &bytes)
{
    const FolderChoices choices = parseCountedFiles(bytes);
    require(parseCountedFiles(countedFilesText(choices)) == choices,
            "counted.txt reads back the choices it was written with");
}

void checkSettings(const QByteArray &bytes)
{
    iniFileProblems(bytes, QStringLiteral("pay.ini"));
    for (int year : {2024, 2025}) {
        paySettingsOfYear(bytes, year);
        taxSettingsOfYear(bytes, year);
    }
    Arrangement arrangement;
    arrangement.read(QString::fromUtf8(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    checkName(bytes);
    checkCounted(bytes);
    checkSettings(bytes);
    return 0;
}
