/* SPDX-License-Identifier: MIT */
/* The parent project's own server: a C program on its own library. */
int greet(int number);

int main(void) {
  return greet(42) == 24 ? 0 : 1;
}
