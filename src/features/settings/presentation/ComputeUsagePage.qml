import QtQuick

// Stand-in: the compute usage page, opened under "compute-usage".
Item {
    objectName: "ComputeUsagePage"
}
