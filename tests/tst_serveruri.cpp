// The server's address: what is read from it, what is refused, and the password left out.
#include "records/ServerUri.h"

#include <QtTest>

class tst_serveruri : public QObject
{
    Q_OBJECT

private slots:
    void readsAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ServerUri>("expected");
        QTest::newRow("full") << "postgresql://ana:p%40ss@db.example:6543/records"
                              << ServerUri{"db.example", 6543, "ana", "p@ss", "records", {}};
        QTest::newRow("host only, short scheme")
            << "postgres://db.example" << ServerUri{"db.example", 5432, {}, {}, {}, {}};
        QTest::newRow("socket folder in a parameter")
            << "postgresql:///records?host=/run/postgresql&sslmode=disable"
            << ServerUri{"/run/postgresql", 5432, {}, {}, "records", "sslmode=disable"};
        QTest::newRow("parameters over parts, quoted option")
            << "postgresql://a@h:1/x?user=b&port=7&dbname=y&application_name=bench%202"
            << ServerUri{"h", 7, "b", {}, "y", "application_name='bench 2'"};
        QTest::newRow("IPv6") << "postgresql://[::1]:5433/r"
                              << ServerUri{"::1", 5433, {}, {}, "r", {}};
    }

    void readsAddress()
    {
        QFETCH(QString, text);
        QFETCH(ServerUri, expected);
        const ServerUriParse parsed = parseServerUri(text);
        QCOMPARE(parsed.error, QString());
        QVERIFY(parsed.uri == expected);
        ServerUri withoutPassword = expected;
        withoutPassword.password.clear();
        const QString shown = serverUriWithoutPassword(text);
        QVERIFY(parseServerUri(shown).uri == withoutPassword);
    }

    void refusesMalformed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("other scheme") << "mysql://db/records";
        QTest::newRow("no slashes") << "postgresql:records";
        QTest::newRow("port not a number") << "postgresql://db:54x/r";
        QTest::newRow("port 0") << "postgresql://db:0/r";
        QTest::newRow("port too big") << "postgresql://db:70000/r";
        QTest::newRow("port parameter") << "postgresql://db/r?port=-1";
        QTest::newRow("two databases") << "postgresql://db/a/b";
        QTest::newRow("option smuggled by ;") << "postgresql://db/r?sslmode=disable;host=evil";
        QTest::newRow("keyword not a keyword") << "postgresql://db/r?ssl%20mode=x";
        QTest::newRow("parameter twice") << "postgresql://db/r?sslmode=a&sslmode=b";
        QTest::newRow("parameter without value") << "postgresql://db/r?sslmode";
        QTest::newRow("blank around") << " postgresql://db/r";
        QTest::newRow("fragment") << "postgresql://db/r#x";
    }

    void refusesMalformed()
    {
        QFETCH(QString, text);
        QVERIFY(!parseServerUri(text).error.isEmpty());
        QCOMPARE(serverUriWithoutPassword(text), QString());
    }

    void passwordIsLeftOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in the address") << "postgresql://ana:s3cret@db/r"
                                        << "postgresql://ana@db/r";
        QTest::newRow("in a parameter") << "postgresql://db/r?password=s3cret&sslmode=require"
                                        << "postgresql://db/r?sslmode=require";
        QTest::newRow("only parameter") << "postgresql://db/r?password=s3cret"
                                        << "postgresql://db/r";
    }

    void passwordIsLeftOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(serverUriWithoutPassword(text), shown);
    }
};

QTEST_GUILESS_MAIN(tst_serveruri)
#include "tst_serveruri.moc"
