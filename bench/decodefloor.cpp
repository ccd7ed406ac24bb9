// The floor of `salary-record decode FILE` as a whole process: a program
// linked with QtCore alone that reads the file, makes the outer Base64 pass
// over it and a second pass over as many characters as the inner Base64
// text has (one ninth of the token list: each token stands for one), and
// writes the result to standard output. The token list's own reading and the
// record literal are left out: what is left is loading the libraries, the
// file and the two passes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: salary-decode-floor FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray tokens = QByteArray::fromBase64(file.readAll());
    const QByteArray inner = QByteArray::fromBase64(tokens.left(tokens.size() / 9));
    return std::fwrite(inner.constData(), 1, std::size_t(inner.size()), stdout) ==
                   std::size_t(inner.size())
               ? 0
               : 1;
}
