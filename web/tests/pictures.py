"""Compares two screenshots of the same size, pixel by pixel (Debian's python3-pil)."""

import dataclasses

from PIL import Image, ImageChops


@dataclasses.dataclass
class Difference:
    mean: float  # mean absolute difference of the channels, 0 to 255
    far_off: float  # the share of pixels that differ by more than a quarter in some channel


def compare(first, second):
    a = Image.open(first).convert("RGB")
    b = Image.open(second).convert("RGB")
    if a.size != b.size:
        raise AssertionError(f"{first} is {a.size}, {second} is {b.size}")
    difference = ImageChops.difference(a, b)
    pixels = list(difference.getdata())
    total = sum(sum(pixel) for pixel in pixels)
    far = sum(1 for pixel in pixels if max(pixel) > 64)
    return Difference(total / (3 * len(pixels)), far / len(pixels))
