"""Compares two screenshots of the same size, pixel by pixel (Debian's python3-pil)."""

import dataclasses

from PIL import Image, ImageChops, ImageStat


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
    mean = sum(ImageStat.Stat(difference).mean) / 3
    # The largest channel difference of each pixel, then the share of pixels above a quarter.
    red, green, blue = difference.split()
    largest = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    histogram = largest.histogram()
    far = sum(histogram[65:]) / (a.size[0] * a.size[1])
    return Difference(mean, far)
