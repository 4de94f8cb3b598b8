/*
 * Hands the command line to runClient, whose result becomes the exit code.
 */
#include "app/startup.h"

int main(int argc, char **argv)
{
    return orvane::runClient(argc, argv);
}
