#include "system/devices/print_queue.h"

#include <gtest/gtest.h>

namespace tarvek {

// What lpoptions prints for the default queue, and what kind of queue that is.
TEST(PrintQueue, KindFromTheOptionsOfTheDefaultQueue) {
  struct Case {
    const char* Options;
    QueueKind Kind;
  };
  for (const Case& c : {
           // As CUPS 2.4 prints them for a queue with the cups-pdf driver and for a raw queue.
           Case{"copies=1 device-uri=file:///tmp/pdf.ps finishings=3 job-cancel-after=10800 job-hold-until=no-hold "
                "printer-info=pdf printer-is-accepting-jobs=true printer-location "
                "printer-make-and-model='Generic CUPS-PDF Printer (no options)' printer-state=3\n",
                QueueKind::WithDriver},
           Case{"copies=1 device-uri=socket://10.0.0.5:9100 printer-info=raw printer-location "
                "printer-make-and-model='Local Raw Printer' printer-state=3\n",
                QueueKind::Raw},
           Case{"printer-make-and-model=\"Local Raw Printer\"", QueueKind::Raw},
           Case{"printer-make-and-model=Local\\ Raw\\ Printer", QueueKind::Raw},
           // A model name that only begins like the raw one has a driver.
           Case{"printer-make-and-model='Local Raw Printer 2'", QueueKind::WithDriver},
           Case{"printer-info='Local Raw Printer' printer-make-and-model='HP LaserJet 4'", QueueKind::WithDriver},
           // The user's own options may send every job raw.
           Case{"printer-make-and-model='HP LaserJet 4' raw", QueueKind::Raw},
           Case{"printer-make-and-model='HP LaserJet 4' raw=true", QueueKind::Raw},
           Case{"printer-make-and-model='HP LaserJet 4' raw=false", QueueKind::WithDriver},
           Case{"document-format=application/vnd.cups-raw printer-make-and-model='HP LaserJet 4'", QueueKind::Raw},
           // Nothing that names the model.
           Case{"", QueueKind::Unknown},
           Case{"copies=1 printer-state=3", QueueKind::Unknown},
           Case{"printer-make-and-model=", QueueKind::Unknown},
           Case{"printer-make-and-model='never closed", QueueKind::WithDriver},
       }) {
    SCOPED_TRACE(c.Options);
    EXPECT_EQ(QueueKindFromOptions(c.Options), c.Kind);
  }
}

}  // namespace tarvek
