// soundz, the speech program: speaks one sentence through espeak-ng.
//
//   soundz SENTENCE...          speak the sentence on the sound device
//   soundz -w FILE SENTENCE...  write the speech to a WAV file instead
//
// Without espeak-ng on the PATH it does nothing and ends successfully: the voice is a nicety, never a
// reason for the main program to fail.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString wavFile;
    if (args.size() >= 2 && args.first() == QLatin1String("-w")) {
        wavFile = args.at(1);
        args = args.mid(2);
    }
    const QString sentence = args.join(QLatin1Char(' ')).simplified();
    if (sentence.isEmpty())
        return 0;
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty())
        return 0;

    QStringList espeakArgs;
    if (!wavFile.isEmpty())
        espeakArgs << QStringLiteral("-w") << wavFile;
    // "--" keeps a sentence that begins with "-" from being read as an option.
    espeakArgs << QStringLiteral("--") << sentence;
    QProcess speech;
    speech.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    speech.start(espeak, espeakArgs);
    if (!speech.waitForStarted(5000))
        return 0;
    speech.waitForFinished(120000);
    return speech.exitStatus() == QProcess::NormalExit ? speech.exitCode() : 1;
}
