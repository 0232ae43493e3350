// sqlrun DB SCRIPT...: executes each script into DB (created when missing).
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    // Needs a database and at least one script; a wrong call exits with 2, every other failure
    // with 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: sqlrun DB SCRIPT...\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    // sqlite3_open creates the file when it does not exist.
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) {
        std::fprintf(stderr, "sqlrun: cannot open %s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "sqlrun: cannot read %s\n", argv[i]);
            sqlite3_close(db);
            return 1;
        }
        std::stringstream ss;
        // The whole script is read as one string, in binary mode so its bytes reach SQLite
        // unchanged.
        ss << in.rdbuf();
        char *err = nullptr;
        // sqlite3_exec runs the script's statements in order and stops at the first error; changes
        // from earlier statements and scripts stay in the file.
        if (sqlite3_exec(db, ss.str().c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "sqlrun: %s: %s\n", argv[i], err ? err : "error");
            sqlite3_free(err);
            sqlite3_close(db);
            return 1;
        }
    }
    sqlite3_close(db);
    return 0;
}
