#include "platform/linux/instance/InstanceSocket.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QStringList logged;
QtMessageHandler previousHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    logged.append(text);
    previousHandler(type, context, text);
}

// A later start's connection with its request, made by hand: it waits in the
// listener's queue until the listener takes it.
int send(const QString& path, const QByteArray& request) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer >= 0 &&
        ::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(peer);
        return -1;
    }
    if (::write(peer, request.constData(), size_t(request.size())) != request.size()) {
        ::close(peer);
        return -1;
    }
    return peer;
}
} // namespace

// The instance socket in a process that runs out of descriptors.
class TestInstanceSocket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { previousHandler = qInstallMessageHandler(&keepMessage); }

    // A failed accept leaves the socket listening: the connection waits in
    // the kernel's queue and is taken once descriptors are free again.
    void listensAgainAfterAFailedAccept() {
#ifdef __SANITIZE_ADDRESS__
        // UBSan checks an object's type through a pipe of its own, which it
        // cannot make while this takes every descriptor.
        QSKIP("The sanitizers need descriptors of their own");
#endif
        QTemporaryDir run;
        QVERIFY(QFile::setPermissions(run.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString path = run.filePath(QStringLiteral("instance.socket"));
        InstanceSocket server(path);
        QCOMPARE(server.claim({}), InstanceSocket::Claim::listening);
        QSignalSpy opened(&server, &InstanceSocket::openRequested);

        const int peer =
            send(path, R"({"method":"Open","uris":["vantorelle://show?set=A"],"platform-data":{}})"
                       "\n");
        QVERIFY(peer >= 0);
        // Every descriptor taken: the listener cannot take the connection.
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlimit before = limit;
        limit.rlim_cur = rlim_t(peer + 16);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        QList<int> taken;
        for (int descriptor; (descriptor = ::dup(peer)) >= 0;)
            taken.append(descriptor);
        QCOMPARE(errno, EMFILE);
        const auto failedAccept = [] {
            return logged
                .filter(QStringLiteral("Cannot take a connection to the instance "
                                       "socket now: Too many open files"))
                .size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(failedAccept(), 1, 10000);
        QCOMPARE(opened.count(), 0);

        for (const int descriptor : std::as_const(taken))
            ::close(descriptor);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &before), 0);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
        QCOMPARE(opened.first().first().value<QList<QUrl>>(),
                 QList<QUrl>{QUrl(QStringLiteral("vantorelle://show?set=A"))});
        char answer[8] = {};
        QCOMPARE(::read(peer, answer, sizeof answer), 3);
        QCOMPARE(QByteArray(answer), QByteArray("ok\n"));
        ::close(peer);
        // Still there for the next start.
        QSignalSpy activated(&server, &InstanceSocket::activateRequested);
        const int next = send(path, R"({"method":"Activate","platform-data":{}})"
                                    "\n");
        QVERIFY(next >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 10000);
        ::close(next);
    }
};

QTEST_GUILESS_MAIN(TestInstanceSocket)
#include "tst_instancesocket.moc"
