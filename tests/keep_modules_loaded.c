/* Preloaded into the sanitizer build's tests: dlclose does nothing, so the GL driver
 * stays loaded until exit and LeakSanitizer can name it in its reports, which lets
 * lsan.supp match the driver's own allocations. */
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
