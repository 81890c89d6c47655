// The link checks' only source of their own: each check is one folder's whole library linked as
// a shared object with no undefined symbols against the shared checks of only the folders the
// layer table lets it use, so a use of any other folder fails the link.
