// One desktop program per user and data folder: a second start of the real program hands over to
// the running one, which brings its window back; a socket left by a killed program does not stop
// the next start.

#include "app/single_instance.h"
#include "core/paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <unistd.h>

using namespace jm;

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QTemporaryDir runtime_;

    // The desktop program, started on this test's data folder.
    static void startProgram(QProcess &program)
    {
        program.setProgram(QStringLiteral(JM_DESKTOP_PROGRAM));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The web engine starts once the window is painted; as root it needs these.
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--disable-gpu --disable-background-networking "
                                  "--disable-component-update"));
        program.setProcessEnvironment(env);
        program.start();
        QVERIFY(program.waitForStarted());
    }

    QString socket() const { return SingleInstance::socketPath(WorkDir()); }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid() && runtime_.isValid());
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("NORVEX_HOME", home_.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        qputenv("TMPDIR", home_.path().toUtf8());
        resetPathsForTesting();
    }

    // The socket belongs to one user and one data folder, in the user's runtime folder.
    void socketPerUserAndFolder()
    {
        const QString a =
            SingleInstance::socketPath(QStringLiteral("/home/a/.local/share/Norvex/嘉名起名软件/"));
        const QString b = SingleInstance::socketPath(QStringLiteral("/tmp/other/嘉名起名软件/"));
        QVERIFY(a != b);
        QCOMPARE(
            SingleInstance::socketPath(QStringLiteral("/home/a/.local/share/Norvex/嘉名起名软件/")),
            a);
        QCOMPARE(QFileInfo(a).path(), runtime_.path());
        QVERIFY(QFileInfo(a).fileName().contains(QStringLiteral("-%1-").arg(::getuid())));
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(QFileInfo(SingleInstance::socketPath(QStringLiteral("/x/"))).path(),
                 QFileInfo(QDir::tempPath()).absoluteFilePath());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // This test holds the socket as a running program does; starting the real program again hands
    // over to it and ends, and the window comes back: the main window, or the secondary window the
    // user worked in last while the main window waits minimised.
    void secondStartHandsOver()
    {
        QWidget main;
        main.setWindowTitle(QStringLiteral("main"));
        main.show();
        QWidget secondary(&main, Qt::Window);
        auto *front = new FrontWindow(&main);
        SingleInstance first(socket());
        QCOMPARE(first.start(), SingleInstance::Start::First);
        QVERIFY(QFileInfo::exists(socket()));
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        connect(&first, &SingleInstance::activationRequested, front, &FrontWindow::raise);

        const auto startAgain = [&] {
            QProcess second;
            startProgram(second);
            // The hand-over needs this loop to answer: wait by spinning it.
            QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
            QVERIFY(second.readAllStandardError().contains("already running"));
        };

        main.showMinimized();
        QTRY_VERIFY(main.isMinimized());
        startAgain();
        QCOMPARE(asked.size(), 1);
        QTRY_VERIFY(!main.isMinimized());

        secondary.show();
        secondary.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &secondary);
        main.showMinimized();
        secondary.showMinimized();
        QTRY_VERIFY(secondary.isMinimized());
        startAgain();
        QCOMPARE(asked.size(), 2);
        QTRY_VERIFY(!secondary.isMinimized());
        QVERIFY(main.isMinimized());
    }

    // A program killed outright leaves its socket file behind; the next start replaces it and
    // becomes the one later starts hand over to.
    void staleSocketDoesNotBlock()
    {
        QProcess killed;
        startProgram(killed);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket()), 30000);
        killed.kill(); // SIGKILL: no clean-up
        QVERIFY(killed.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(socket()));

        QProcess next;
        startProgram(next);
        // It stays: nothing answered on the old socket, so it took the place itself, and now it
        // is the one that answers.
        QVERIFY2(!next.waitForFinished(3000), next.readAllStandardError().constData());
        SingleInstance probe(socket());
        QCOMPARE(probe.start(), SingleInstance::Start::HandedOver);
        next.kill();
        QVERIFY(next.waitForFinished(10000));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
