/* The floor for the program's run: the same I/O and nothing else. */
#include <stdio.h>

int main(void)
{
    printf("Nova niska je : %s\n", "pv");
    fflush(stdout);
    getchar();
    return 0;
}
