// The station's store: runs come back whole, a newer store is left untouched, a failed commit
// leaves nothing, and programs writing at once or killed while writing lose no run and leave no
// half.
#include "records/RecordStore.h"
#include "records/StoredRun.h"
#include "script/RunRecord.h"
#include "support/SampleRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace
{
const QString kServer = QStringLiteral("postgresql://tester:secret@db.example:5433/records");

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One value read from the store at path through a connection of the test's own.
QVariant scalar(const QString& path, const QString& sql)
{
    QVariant value;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return value;
}

// The child's part: commits count runs with ids from first on, printing each one's number once
// it is committed.
int commitChild(const QString& path, int first, int count, int logBytes)
{
    RecordStore store(path);
    QString error = store.open();
    for (int i = 0; error.isEmpty() && i < count; ++i) {
        StoredRun run = sampleRun(first + i);
        run.log = QString(logBytes, QLatin1Char('x'));
        error = store.commit(run, QStringLiteral("/records"), kServer);
        if (error.isEmpty()) {
            std::printf("%d\n", i + 1);
            std::fflush(stdout);
        }
    }
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}

QProcess* startChild(const QString& path, int first, int count, int logBytes, QObject* parent)
{
    auto* child = new QProcess(parent);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--commit-child"), path, QString::number(first),
                  QString::number(count), QString::number(logBytes)});
    return child;
}
} // namespace

class tst_recordstore : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    int stores_ = 0;

    QString newStorePath() { return folder_.filePath(QStringLiteral("s%1.sqlite").arg(++stores_)); }

private slots:
    void runFromRecordCarriesItsFacts()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        RunRecord record;
        record.start = QDateTime(QDate(2026, 12, 9), QTime(14, 15, 2, 500), Qt::LocalTime);
        record.end = record.start.addSecs(41);
        record.unit = QStringLiteral("U-0100");
        record.outcome = RunOutcome::Stopped;
        record.abortedIn = QStringLiteral("settings");
        record.station = QStringLiteral("base");
        record.channels = {{1, 2}, {32, 0}, {16, 3}, {9, 9}};
        const StoredRun run =
            storedRunFrom(record, QStringLiteral("bench-2"), QStringLiteral("mkovac"),
                          QStringLiteral("1.05.1"), QStringLiteral("a\nb"));
        QVERIFY(!QUuid::fromString(run.runId).isNull());
        QCOMPARE(run.startedAt, QStringLiteral("2026-12-09T14:15:02+01:00"));
        QCOMPARE(run.endedAt, QStringLiteral("2026-12-09T14:15:43+01:00"));
        QCOMPARE(run.startedUtc, QStringLiteral("2026-12-09T13:15:02.500Z"));
        QCOMPARE(run.outcome, QStringLiteral("stopped"));
        QCOMPARE(run.endedIn, QStringLiteral("settings"));
        QCOMPARE(run.stationType, QStringLiteral("base"));
        QCOMPARE(run.channels, (QList<StoredChannel>{{1, 1, 2}, {2, 32, 0}, {3, 16, 3}}));
        QVERIFY(storedRunFrom(record, {}, {}, {}, {}).runId != run.runId);
    }

    void commitReadsBackWhole_data()
    {
        QTest::addColumn<StoredRun>("run");
        StoredRun run = sampleRun(1);
        QTest::newRow("three channels") << run;
        run.channels.clear();
        run.endedIn.clear();
        run.firmware.clear();
        QTest::newRow("no channels, empty texts") << run;
        run = sampleRun(2);
        for (int i = 0; run.log.size() < 100 * 1024; ++i)
            run.log += QStringLiteral("\n%1 > RC 12 < OK").arg(i);
        QTest::newRow("100 kB log") << run;
        run = sampleRun(3);
        run.unit = QString(10000, QChar(0x00e9));
        QTest::newRow("10,000-character label") << run;
        run = sampleRun(4);
        run.unit = QStringLiteral("Grüße ☃ 测试 ") + QChar(0xd83d) + QChar(0xde00);
        run.log = QStringLiteral("\x01\x02\t\r\n") + QChar(0) + QStringLiteral("\xff after NUL");
        QTest::newRow("control characters, NUL, CJK, emoji") << run;
    }

    void commitReadsBackWhole()
    {
        QFETCH(StoredRun, run);
        const QString path = newStorePath();
        RecordStore store(path);
        QCOMPARE(store.open(), QString());
        QCOMPARE(store.commit(run, QStringLiteral("/srv/records"), kServer), QString());
        QCOMPARE(scalar(path, QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));

        const StoredRuns waiting = store.waitingForServer(10);
        QCOMPARE(waiting.error, QString());
        QCOMPARE(waiting.runs.size(), 1);
        QCOMPARE(waiting.runs.first().log.size(), run.log.size());
        QVERIFY(waiting.runs.first() == run);
        const RecordStore::FilingRuns filing = store.waitingForFolder(10);
        QCOMPARE(filing.runs.size(), 1);
        QCOMPARE(filing.runs.first().folder, QStringLiteral("/srv/records"));
        QVERIFY(filing.runs.first().run == run);
        // The columns hold the fields their names say.
        QCOMPARE(scalar(path, QStringLiteral("SELECT operator || '|' || station_type || '|' || "
                                             "ended_in || '|' || started_utc FROM runs"))
                     .toString(),
                 QStringList({run.operatorName, run.stationType, run.endedIn, run.startedUtc})
                     .join(QLatin1Char('|')));
    }

    void marksSayWhereRunsWait_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("forFolder");
        QTest::addColumn<int>("forServer");
        QTest::newRow("folder and server") << "/records" << kServer << 1 << 1;
        QTest::newRow("folder only") << "/records" << QString() << 1 << 0;
        QTest::newRow("server only") << QString() << kServer << 0 << 1;
        QTest::newRow("password in a parameter")
            << QString() << "postgresql://db.example/records?password=secret&sslmode=require" << 0
            << 1;
        QTest::newRow("unreadable server address") << "/records"
                                                   << "http://secret@x" << 1 << 0;
    }

    void marksSayWhereRunsWait()
    {
        QFETCH(QString, folder);
        QFETCH(QString, server);
        QFETCH(int, forFolder);
        QFETCH(int, forServer);
        const QString path = newStorePath();
        RecordStore store(path);
        QCOMPARE(store.open(), QString());
        QCOMPARE(store.commit(sampleRun(1), folder, server), QString());
        QCOMPARE(store.waitingForFolderCount().count, forFolder);
        QCOMPARE(store.waitingForServerCount().count, forServer);
        QVERIFY(!scalar(path, QStringLiteral("SELECT server FROM store_marks"))
                     .toString()
                     .contains(QStringLiteral("secret")));

        if (forServer)
            QCOMPARE(store.markForwarded({sampleRun(1).runId}), QString());
        if (forFolder)
            QCOMPARE(store.markFiled(sampleRun(1).runId), QString());
        QCOMPARE(store.waitingForFolderCount().count, 0);
        QCOMPARE(store.waitingForServerCount().count, 0);
        QVERIFY(!store.markFiled(sampleRun(2).runId).isEmpty());
        QVERIFY(!store.markForwarded({sampleRun(2).runId}).isEmpty());
    }

    void newerStoreIsLeftUntouched_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("refused");
        QTest::newRow("999") << 999 << true;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("1") << 1 << false;
    }

    void newerStoreIsLeftUntouched()
    {
        QFETCH(int, version);
        QFETCH(bool, refused);
        const QString path = newStorePath();
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER)")));
            QVERIFY(
                query.exec(QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(version)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
        const QByteArray before = fileBytes(path);

        RecordStore store(path);
        const QString error = store.open();
        if (!refused) {
            QCOMPARE(error, QString());
            QCOMPARE(store.commit(sampleRun(1), {}, {}), QString());
            return;
        }
        QCOMPARE(error, QStringLiteral("The store %1 has schema version %2, newer than this "
                                       "program's 1; it is left untouched.")
                            .arg(path)
                            .arg(version));
        QVERIFY(!store.commit(sampleRun(1), {}, {}).isEmpty());
        QVERIFY(!store.waitingForServerCount().error.isEmpty());
        QCOMPARE(fileBytes(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    void failingCommitLeavesNothing_data()
    {
        QTest::addColumn<StoredRun>("bad");
        StoredRun bad = sampleRun(1);
        bad.unit = QStringLiteral("U-other");
        bad.channels = {{1, 40, 0}};
        QTest::newRow("run id taken") << bad;
        bad = sampleRun(2);
        bad.channels = {{1, 40, 0}, {4, 41, 0}};
        QTest::newRow("channel at position 4") << bad;
        bad.channels = {{2, 40, 0}, {2, 41, 0}};
        QTest::newRow("position twice") << bad;
        bad.runId.clear();
        QTest::newRow("no run id") << bad;
    }

    void failingCommitLeavesNothing()
    {
        QFETCH(StoredRun, bad);
        const QString path = newStorePath();
        RecordStore store(path);
        QCOMPARE(store.open(), QString());
        const StoredRun good = sampleRun(1);
        QCOMPARE(store.commit(good, QStringLiteral("/records"), kServer), QString());
        QVERIFY(!store.commit(bad, QStringLiteral("/records"), kServer).isEmpty());

        const StoredRuns waiting = store.waitingForServer(10);
        QCOMPARE(waiting.runs.size(), 1);
        QVERIFY(waiting.runs.first() == good);
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM runs")).toInt(), 1);
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM run_channels")).toInt(), 3);
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM store_marks")).toInt(), 1);
        // The store takes the next run after the failure.
        QCOMPARE(store.commit(sampleRun(9), {}, kServer), QString());
    }

    void programsCommittingAtOnceStoreEveryRunOnce()
    {
        const QString path = newStorePath();
        constexpr int kChildren = 4;
        constexpr int kRuns = 40;
        QList<QProcess*> children;
        for (int i = 0; i < kChildren; ++i)
            children << startChild(path, i * 1000, kRuns, 2000, this);
        for (QProcess* child : children) {
            QVERIFY(child->waitForFinished(120000));
            QVERIFY2(child->exitCode() == 0, child->readAllStandardError().constData());
        }
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(DISTINCT run_id) FROM runs")).toInt(),
                 kChildren * kRuns);
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM runs")).toInt(),
                 kChildren * kRuns);
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM run_channels")).toInt(),
                 kChildren * kRuns * 3);
    }

    void killedWriterLeavesOnlyWholeRuns()
    {
        const QString path = newStorePath();
        QProcess* child = startChild(path, 0, 100000, 20000, this);
        int committed = 0;
        while (committed < 30 && child->waitForReadyRead(60000)) {
            while (child->canReadLine())
                committed = child->readLine().trimmed().toInt();
        }
        QVERIFY2(committed >= 30, child->readAllStandardError().constData());
        ::kill(static_cast<pid_t>(child->processId()), SIGKILL);
        QVERIFY(child->waitForFinished(30000));
        while (child->canReadLine())
            committed = qMax(committed, child->readLine().trimmed().toInt());

        QCOMPARE(scalar(path, QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        const int runs = scalar(path, QStringLiteral("SELECT COUNT(*) FROM runs")).toInt();
        QVERIFY2(runs >= committed,
                 qPrintable(QStringLiteral("%1 of %2").arg(runs).arg(committed)));
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM run_channels")).toInt(),
                 runs * 3);
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM store_marks")).toInt(), runs);
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM runs WHERE length(log) = 20000"))
                     .toInt(),
                 runs);
        RecordStore store(path);
        QCOMPARE(store.open(), QString());
        QCOMPARE(store.commit(sampleRun(999999), {}, {}), QString());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--commit-child") == 0)
        return commitChild(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]),
                           atoi(argv[5]));
    tst_recordstore suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_recordstore.moc"
