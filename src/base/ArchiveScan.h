#pragma once
#include <functional>

// The readers that go through a whole archive (record list, search, export
// grids) call AfterRecord once for every record they have read. The program
// sets no observer; tests set one to change the file under a running scan,
// for instance to make the next read fail part-way through the archive.
namespace ArchiveScan {
using Observer = std::function<void(int numero)>;
void SetObserver(Observer observer); // an empty observer removes it
void AfterRecord(int numero);
}
