/* Resource-only library: carries a menu 101 of another program. */
int foreignMenuLibrary;
