// An empty station database: every file of the file table made in one data folder, per-station
// files once per station and shared files once, with the create layout the opening prepares;
// with samples, a few records written through the record layouts so the base is not bare and its
// two sample podcasts can be published.
#pragma once

#include <QString>
#include <QStringList>

namespace EmptyBase {

struct Outcome {
    bool Ok = false;
    QStringList Files;    // full names (Windows form) of the files made, in file-number order
    QStringList Records;  // the sample records written: file number and key
    QString Error;        // why the base is not (wholly) made
};

// Makes the base in dataFolder (Windows form) for stations 1..stations (1 to 10). A folder that
// already holds a file of the base is refused and left untouched: creating would empty the file.
// So is a file that another program makes while this one works: the first to make it keeps it.
// The samples go to station 1's files. The record manager closes every open file of the program
// when the sample files are closed, so make the base before opening any other.
Outcome Create(const QString& dataFolder, int stations, bool withSamples);

}  // namespace EmptyBase
